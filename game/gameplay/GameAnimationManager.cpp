/*
 * Mirrors the game's phase on the state machine of its own object. A subscription passes each
 * phase it receives through a lookup table to a state name, which is then played. Construct must
 * come before OnCreate, which subscribes through the pointer it stores.
 */
#include "game/gameplay/GameAnimationManager.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/scene/SceneObject.h"
#include "game/gameplay/StateCheck.h"
#include "game/state/GameObservables.h"

namespace knitting {

namespace {

// The state played at each phase, indexed by the phase value minus 2 (KNIT).
constexpr std::array<std::string_view, 5> PhaseStates{"KNITTER", "SEWING", "UI", "MOVE",
                                                      "COMPLETE"};

std::string_view StateNameOf(MechanicState mechanicState) {
    // KNIT, 2, gives index 0 and "KNITTER"; 6 gives 4 and "COMPLETE"; 1 gives -1 and so "NONE".
    // The index stays signed so that the test below can catch values under 2.
    const std::int32_t index = static_cast<std::int32_t>(mechanicState) - 2;
    if (index < 0 || index >= static_cast<std::int32_t>(PhaseStates.size())) return "NONE";
    return PhaseStates[static_cast<std::size_t>(index)];
}

}  // namespace

void GameAnimationManager::Validate(const GameAnimationManager& manager,
                                    engine::ContentCheck& check) {
    const engine::AnimationStateMachine* machine =
        manager.Object().Get<engine::AnimationStateMachine>().Get();
    // Walks the same table that playback uses, so a state added there is also demanded of the
    // content.
    for (std::string_view state : PhaseStates) RequireStates(machine, {state}, -1, "", check);
}

void GameAnimationManager::Construct(GameObservables& gameObservables) {
    _gameObservables = &gameObservables;
}

void GameAnimationManager::OnCreate() {
    // Fetched before subscribing: the replay calls the handler at once, and with no animator yet
    // the current phase would be skipped.
    _animator = Object().Get<engine::AnimationStateMachine>();
    // Replays the current phase at once: NONE when the scene has just loaded.
    _gameObservables->MechanicStateObservable()
        .Subscribe([this](const MechanicState& state) { ChangeGameAnimatorState(state); })
        .AddTo(Object());
}

void GameAnimationManager::ChangeGameAnimatorState(MechanicState mechanicState) {
    const std::string_view name = StateNameOf(mechanicState);
    // A phase outside the table leaves whatever is playing untouched.
    if (name == "NONE") return;
    if (_animator) _animator->Play(name);
}

}  // namespace knitting
