#include "game/state/LevelSaveManager.h"

#include <cstdint>

#include "engine/events/EventBus.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/storage/StoredSettings.h"
#include "game/state/SettingKey.h"
#include "game/state/Signals.h"

namespace knitting {

namespace {

constexpr int GameSceneIndex = 1;

// (n + 1) rem 3 with the remainder taking the sign of n + 1, computed wide so that n + 1 cannot
// overflow; the result always fits.
std::int32_t NextLevel(std::int32_t n) {
    return static_cast<std::int32_t>((static_cast<std::int64_t>(n) + 1) % 3);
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
    const std::int32_t n = settings.GetInt(SettingKey::LEVEL, 0);
    const std::int32_t m = NextLevel(n);
    settings.SetInt(SettingKey::LEVEL, m);
    settings.Save();
    runtime.LoadScene(GameSceneIndex);
}

}  // namespace knitting
