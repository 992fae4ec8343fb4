#pragma once

#include "engine/di/Dependencies.h"

namespace engine {
class EventBus;
class Scene;
}  // namespace engine

namespace knitting {

// Advances the stored level number on the next-level event, saves it and reloads the game
// scene.
class LevelSaveManager {
public:
    void Initialize();

private:
    friend class engine::di::Container;
    using Dependencies = engine::di::Dependencies<engine::EventBus, engine::Scene>;
    LevelSaveManager(engine::EventBus& eventBus, engine::Scene& scene);

    void SubscribeToSaveSignal();
    void SaveLevel();

    engine::EventBus& _eventBus;
    engine::Scene& _scene;
};

}  // namespace knitting
