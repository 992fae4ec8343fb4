#include "game/state/LevelSaveManager.h"

#include <cstdint>

#include "engine/events/EventBus.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/storage/StoredSettings.h"
#include "game/state/SettingKey.h"
#include "game/state/Signals.h"
#include "game/state/StoredLevel.h"

namespace knitting {

namespace {

constexpr int GameSceneIndex = 1;

// The level after the one played, as the readers took the stored value: always 0, 1 or 2, so a
// damaged value is never advanced into a skipped or repeated level.
std::int32_t NextLevel(std::int32_t played) {
    return (played + 1) % 3;
}

}  // namespace

LevelSaveManager::LevelSaveManager(engine::EventBus& eventBus, engine::Scene& scene)
    : _eventBus(eventBus), _scene(scene) {}

void LevelSaveManager::Initialize() {
    SubscribeToSaveSignal();
}

void LevelSaveManager::SubscribeToSaveSignal() {
    _eventBus.Subscribe<SignalSaveLevel>([this] { SaveLevel(); });
}

void LevelSaveManager::SaveLevel() {
    engine::Runtime& runtime = _scene.Runtime();
    engine::StoredSettings& settings = runtime.Settings();
    settings.SetInt(SettingKey::LEVEL, NextLevel(ReadStoredLevel(settings)));
    settings.Save();
    runtime.LoadScene(GameSceneIndex);
}

}  // namespace knitting
