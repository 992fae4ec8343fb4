#pragma once

#include "engine/scene/Behaviour.h"
#include "game/state/GameStateManager.h"

namespace engine {
struct Reflect;
}

namespace knitting {

class GameObservables;

// The analytics hook: a place for the game's reports, which sends none yet.
class Analytics : public engine::Behaviour {
protected:
    void OnStart() override;

private:
    friend struct engine::Reflect;
    void Construct(GameObservables& gameObservables);

    // Would report reaching `gameState`. Nothing calls it.
    void TriggerAnalytic(GameStateManager::GameStates gameState);

    // Received, never read.
    GameObservables* _gameObservables = nullptr;
};

}  // namespace knitting
