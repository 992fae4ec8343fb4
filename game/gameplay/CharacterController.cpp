/*
 * Moves the level from NONE to KNIT on a press, and plays an animation once the phase reaches
 * COMPLETE. The phase itself is held by MechanicManager; this class polls it each update but hears
 * of completion through the observable. Construct has to run before OnStart and OnUpdate, which
 * use the pointers it stores.
 */
#include "game/gameplay/CharacterController.h"

#include "engine/input/Input.h"
#include "engine/render/AnimationStateMachine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/gameplay/StateCheck.h"
#include "game/state/GameObservables.h"
#include "game/state/MechanicManager.h"

namespace knitting {

void CharacterController::Construct(GameObservables& gameObservables,
                                    MechanicManager& mechanicManager) {
    _gameObservables = &gameObservables;
    _mechanicManager = &mechanicManager;
}

void CharacterController::Validate(const CharacterController& character,
                                   engine::ContentCheck& check) {
    RequireStates(character.Object().Get<engine::AnimationStateMachine>().Get(), {"COMPLETE"}, -1,
                  "", check);
}

void CharacterController::OnCreate() {
    _animator = Object().Get<engine::AnimationStateMachine>();
}

void CharacterController::OnStart() {
    // The replayed current value (NONE) does not pass the filter.
    _gameObservables->MechanicStateObservable()
        .Filter([](const MechanicState& state) { return state == MechanicState::COMPLETE; })
        .Subscribe([this](const MechanicState&) {
            // Tested at each event rather than on subscribing, since the state machine may be gone
            // by then.
            if (_animator) _animator->Play("COMPLETE");
        })
        .AddTo(Object());
}

void CharacterController::OnUpdate() {
    // Once KNIT is set, later frames return here, so further presses cannot restart the phase.
    if (_mechanicManager->MechanicStateValue.Value() != MechanicState::NONE) return;
    if (!GetScene().Input().PrimaryButtonDown()) return;
    _mechanicManager->ChangeState(MechanicState::KNIT);
}

}  // namespace knitting
