/*
 * Drives the game state from None through idle to in-game play, using subscriptions made in
 * Initialize. A one-off timer and a per-frame press check both go through ChangeState, which sets
 * GameStateValue. The subscriptions share _disposable, so Dispose ends them together.
 */
#include "game/state/GameStateManager.h"

#include "engine/input/Input.h"
#include "engine/reactive/FrameScheduler.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Scene.h"

namespace knitting {

GameStateManager::GameStateManager(engine::EventBus& eventBus, engine::Scene& scene)
    : GameStateValue(GameStates::None), _eventBus(eventBus), _scene(scene) {}

void GameStateManager::Initialize() {
    _scene.Runtime().SetTargetFrameRate(60);
    CheckStateChanges();
    ChangeStateToIdle();
    ChangeToInGameWhenPress();
}

// Sets any state from any other; the order of states is up to the callers.
void GameStateManager::ChangeState(GameStates nextState) {
    GameStateValue.Set(nextState);
}

void GameStateManager::Dispose() {
    _disposable.Dispose();
}

void GameStateManager::CheckState(GameStates) {}

void GameStateManager::CheckStateChanges() {
    GameStateValue.AsStream()
        .Subscribe([this](const GameStates& state) { CheckState(state); })
        .AddTo(_disposable);
}

void GameStateManager::ChangeStateToIdle() {
    _scene.Frames()
        .Timer(0.01f)
        .Subscribe([this](const engine::Unit&) { ChangeState(GameStates::IdleState); })
        .AddTo(_disposable);
}

void GameStateManager::ChangeToInGameWhenPress() {
    _scene.Frames()
        .EveryFrame()
        .Subscribe([this](const engine::Unit&) {
            // Presses count only while idle: one made before the timer fires is dropped, and later
            // ones do not set the state again.
            if (GameStateValue.Value() != GameStates::IdleState) return;
            if (!_scene.Input().PrimaryButtonDown()) return;
            ChangeState(GameStates::InGameState);
        })
        .AddTo(_disposable);
}

}  // namespace knitting
