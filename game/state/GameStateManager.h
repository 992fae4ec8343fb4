#pragma once

#include <cstdint>

#include "engine/di/Dependencies.h"
#include "engine/reactive/DisposalGroup.h"
#include "engine/reactive/ObservableValue.h"

namespace engine {
class EventBus;
class Scene;
}  // namespace engine

namespace knitting {

// Holds the game state, sets the frame-rate target and makes the two start-up transitions:
// None to IdleState 0.01 s after start-up, IdleState to InGameState at the first press.
class GameStateManager {
public:
    enum class GameStates : std::int32_t {
        IdleState = 0,
        InGameState = 1,
        FailState = 2,
        FinishState = 3,
        None = 4,
    };

    void Initialize();
    void ChangeState(GameStates nextState);
    // Ends the start-up subscriptions (and the timer, if it has not fired); the value and its
    // other subscribers stay.
    void Dispose();

    engine::ObservableValue<GameStates> GameStateValue;

private:
    friend class engine::di::Container;
    using Dependencies = engine::di::Dependencies<engine::EventBus, engine::Scene>;
    GameStateManager(engine::EventBus& eventBus, engine::Scene& scene);

    void CheckState(GameStates state);
    void CheckStateChanges();
    void ChangeStateToIdle();
    void ChangeToInGameWhenPress();

    engine::DisposalGroup _disposable;
    engine::EventBus& _eventBus;
    engine::Scene& _scene;
};

using GameStates = GameStateManager::GameStates;

}  // namespace knitting
