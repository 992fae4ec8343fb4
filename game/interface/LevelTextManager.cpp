#include "game/interface/LevelTextManager.h"

#include <string>

#include "engine/runtime/Runtime.h"
#include "engine/scene/Misuse.h"
#include "engine/scene/Scene.h"

namespace knitting {

LevelTextManager::LevelTextManager(const Settings& settings, engine::Scene& scene)
    : _settings(settings), _scene(scene) {}

void LevelTextManager::Initialize() {
    SetTextToCurrentLevel();
}

void LevelTextManager::SetTextToCurrentLevel() {
    if (!_settings.LevelText)
        throw engine::Misuse(
            "LevelTextManager.Settings.LevelText is missing or destroyed: author the text label "
            "the level label writes to");
    // The scene's index, not the stored level: every level is a load of the same scene.
    _settings.LevelText->SetText("Level " + std::to_string(_scene.Runtime().ActiveSceneIndex()));
}

}  // namespace knitting
