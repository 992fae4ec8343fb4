#pragma once

#include <cstdint>
#include <optional>
#include <tuple>
#include <variant>
#include <vector>

#include "engine/di/Dependencies.h"
#include "engine/reactive/DisposalGroup.h"
#include "engine/scene/Live.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "engine/tasks/CancellationSource.h"
#include "engine/tasks/FireAndForget.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Button.h"
#include "game/state/GameStateManager.h"

namespace engine {
class EventBus;
class Scene;
}  // namespace engine

namespace knitting {

class GameObservables;

// The screen manager: shows one screen per game state and wires the restart, next-level and
// undo buttons. The fail and finish screens show 1 s after their state begins; the scene's end
// cancels a screen still waiting.
class UIManager {
public:
    struct BaseSettings {
        // A screen left empty means its game state shows none.
        engine::Live<engine::SceneObject> PreGameUI;
        engine::Live<engine::SceneObject> InGameUI;
        engine::Live<engine::SceneObject> FailUI;
        engine::Live<engine::SceneObject> FinishUI;
        // Each reloads the active scene; the list may be empty, but no entry may be.
        std::vector<engine::Live<engine::Button>> RestartButtons;
        engine::Live<engine::Button> NextLevelButton;
        engine::Live<engine::Button> UndoButton;

        static constexpr auto Fields() {
            using engine::Field;
            return std::tuple{Field("PreGameUI", &BaseSettings::PreGameUI),
                              Field("InGameUI", &BaseSettings::InGameUI),
                              Field("FailUI", &BaseSettings::FailUI),
                              Field("FinishUI", &BaseSettings::FinishUI),
                              Field("RestartButtons", &BaseSettings::RestartButtons),
                              Field("NextLevelButton", &BaseSettings::NextLevelButton),
                              Field("UndoButton", &BaseSettings::UndoButton)};
        }
    };

    // Wires the buttons, then follows the game state. A button missing from the record stops it
    // with a Misuse naming the field; the buttons before it stay wired, and no screen is ever
    // shown.
    void Initialize();
    // Cancels the screen still waiting, then ends the game-state subscription. The buttons keep
    // their handlers until their objects are destroyed.
    void Dispose();

private:
    friend class engine::di::Container;
    using Dependencies =
        engine::di::Dependencies<BaseSettings, GameObservables, engine::EventBus, engine::Scene>;
    UIManager(const BaseSettings& baseSettings, GameObservables& gameObservables,
              engine::EventBus& eventBus, engine::Scene& scene);

    // A screen at once, or the delay that yields it.
    using CurrentUI = std::variant<engine::Live<engine::SceneObject>,
                                   engine::Task<engine::Live<engine::SceneObject>>>;

    void SetButtons();
    engine::FireAndForget ChangeUI(GameStates state);
    CurrentUI GetCurrentUI(GameStates states);
    // Wires every button a second time, so each click would act twice; nothing calls it.
    void SetGameStartup();
    void ChangeStateWithGameState();

    const BaseSettings& _baseSettings;
    GameObservables& _gameObservables;
    engine::EventBus& _eventBus;
    engine::Scene& _scene;
    engine::DisposalGroup _disposable;
    // The screen last shown and not hidden since.
    engine::Live<engine::SceneObject> _activeUI;
    // Released by Dispose; its tokens stay cancelled.
    std::optional<engine::CancellationSource> _cancellationTokenSource;
    // Screen changes begun so far: a change still waiting for its screen gives way to a later
    // one.
    std::uint64_t _screenChanges = 0;
};

}  // namespace knitting
