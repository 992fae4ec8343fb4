#include "game/interface/UIManager.h"

#include <functional>
#include <string>

#include "engine/events/EventBus.h"
#include "engine/reactive/Unit.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Misuse.h"
#include "engine/scene/Scene.h"
#include "game/state/GameObservables.h"
#include "game/state/Signals.h"
#include "game/state/TaskExtensions.h"

namespace knitting {

namespace {

constexpr float DelayedScreenSeconds = 1.0f;

// The button the record holds under `field`, or a Misuse that names the field.
engine::Button& Required(const engine::Live<engine::Button>& button, const std::string& field) {
    if (!button)
        throw engine::Misuse("UIManager.BaseSettings." + field +
                             " is missing or destroyed: the screen manager wires every button "
                             "of its record, so author a button there");
    return *button;
}

}  // namespace

UIManager::UIManager(const BaseSettings& baseSettings, GameObservables& gameObservables,
                     engine::EventBus& eventBus, engine::Scene& scene)
    : _baseSettings(baseSettings),
      _gameObservables(gameObservables),
      _eventBus(eventBus),
      _scene(scene),
      _cancellationTokenSource(std::in_place) {}

void UIManager::Initialize() {
    SetButtons();
    ChangeStateWithGameState();
}

void UIManager::ChangeStateWithGameState() {
    _gameObservables.GameStateObservable()
        .Subscribe([this](const GameStates& state) { ChangeUI(state); })
        .AddTo(_disposable);
}

void UIManager::SetButtons() {
    // 1. One handler, shared by every restart button; the stored level is left as it is.
    engine::Scene& scene = _scene;
    const std::function<void(const engine::Unit&)> restart = [&scene](const engine::Unit&) {
        engine::Runtime& runtime = scene.Runtime();
        runtime.LoadScene(runtime.ActiveSceneIndex());
    };
    for (std::size_t i = 0; i < _baseSettings.RestartButtons.size(); ++i) {
        engine::Button& button =
            Required(_baseSettings.RestartButtons[i], "RestartButtons[" + std::to_string(i) + "]");
        button.OnClick().Subscribe(restart).AddTo(button.Object());
    }

    // 2.
    engine::Button& nextLevelButton = Required(_baseSettings.NextLevelButton, "NextLevelButton");
    nextLevelButton.OnClick()
        .Subscribe([this](const engine::Unit&) { _eventBus.Fire(SignalSaveLevel{}); })
        .AddTo(nextLevelButton.Object());

    // 3. A plain listener, never removed.
    Required(_baseSettings.UndoButton, "UndoButton").AddListener([this] {
        _eventBus.Fire(SignalUndo{});
    });
}

engine::FireAndForget UIManager::ChangeUI(GameStates state) {
    const std::uint64_t change = ++_screenChanges;
    // 1. A screen destroyed since it was shown tests absent and is left alone.
    if (_activeUI) _activeUI->SetActive(false);
    // 2.
    _activeUI = {};
    // 3.
    CurrentUI currentUI = GetCurrentUI(state);
    engine::Live<engine::SceneObject> result;
    if (const auto* ready = std::get_if<engine::Live<engine::SceneObject>>(&currentUI)) {
        result = *ready;
    } else {
        // A cancelled wait throws here and ends this change unseen.
        result = co_await std::get<engine::Task<engine::Live<engine::SceneObject>>>(currentUI);
        // A later game state has had its screen change meanwhile; its screen stands.
        if (change != _screenChanges) co_return;
    }
    // 4.
    _activeUI = result;
    // 5.
    if (_activeUI) _activeUI->SetActive(true);
}

UIManager::CurrentUI UIManager::GetCurrentUI(GameStates states) {
    const auto delayed =
        [this](engine::Live<engine::SceneObject> BaseSettings::*screen) -> CurrentUI {
        // Released by Dispose: the scene is ending, so nothing more is shown.
        if (!_cancellationTokenSource) return engine::Live<engine::SceneObject>();
        return TaskExtensions::AddReturnDelay<engine::Live<engine::SceneObject>>(
            _scene.Delays(), [this, screen] { return _baseSettings.*screen; }, DelayedScreenSeconds,
            _cancellationTokenSource->Token());
    };
    switch (states) {
        case GameStates::IdleState:
            return _baseSettings.PreGameUI;
        case GameStates::InGameState:
            return _baseSettings.InGameUI;
        case GameStates::FailState:
            return delayed(&BaseSettings::FailUI);
        case GameStates::FinishState:
            return delayed(&BaseSettings::FinishUI);
        default:
            // GameStates::None, and any value outside the four states.
            return engine::Live<engine::SceneObject>();
    }
}

void UIManager::SetGameStartup() {
    SetButtons();
}

void UIManager::Dispose() {
    // 1.
    if (_cancellationTokenSource) _cancellationTokenSource->Cancel();
    // 2.
    _cancellationTokenSource.reset();
    // 3.
    _disposable.Dispose();
}

}  // namespace knitting
