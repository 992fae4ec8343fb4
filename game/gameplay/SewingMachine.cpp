#include "game/gameplay/SewingMachine.h"

#include "engine/events/EventBus.h"
#include "engine/input/Input.h"
#include "engine/motion/Tweens.h"
#include "engine/reactive/ObservableValue.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/gameplay/LevelObject.h"
#include "game/gameplay/StateCheck.h"
#include "game/state/GameObservables.h"
#include "game/state/MechanicState.h"
#include "game/state/Signals.h"
#include "game/state/UIUtilities.h"

namespace knitting {

using engine::motion::Ease;

void SewingMachine::Validate(const SewingMachine& machine, engine::ContentCheck& check) {
    const engine::SceneObject& object = machine.Object();
    check.Require(object.ChildCount() >= 1, "",
                  "the machine needs a first child, whose up direction sets its height above "
                  "the stitch point");
    RequireStates(object.GetInChildren<engine::AnimationStateMachine>().Get(), {"HIT"}, -1, "",
                  check);
}

void SewingMachine::Construct(GameObservables& gameObservables, engine::EventBus& eventBus) {
    _gameObservables = &gameObservables;
    _eventBus = &eventBus;
}

void SewingMachine::OnCreate() {
    _animator = Object().GetInChildren<engine::AnimationStateMachine>();
    // Both phase subscriptions go on while the object is hidden, so the delayed one can show it.
    _gameObservables->MechanicStateObservable()
        .Filter([](const MechanicState& state) { return state == MechanicState::SEWING; })
        .Delay(1.5f, GetScene().Frames())
        .Subscribe([this](const MechanicState&) { Object().SetActive(true); })
        .AddTo(Object());
    _gameObservables->MechanicStateObservable()
        .Filter([](const MechanicState& state) { return state == MechanicState::UI; })
        .Subscribe([this](const MechanicState&) {
            // The object stays active and visible, its "HIT" still playing, while it shrinks.
            SetEnabled(false);
            engine::motion::LocalScaleTo(Transform(), engine::Vec3{0.0f}, 0.5f)
                .SetEase(Ease::InCubic);
        })
        .AddTo(Object());
    // The bus outlives this behaviour if its object is destroyed before the scene ends.
    _eventBus->Subscribe<SignalUndo>([this, self = engine::Live<SewingMachine>(*this)] {
        if (self) Undo();
    });
    Object().SetActive(false);
}

void SewingMachine::OnUpdate() {
    if (_isMoving) return;
    if (!GetScene().Input().PrimaryButtonDown()) return;
    if (UIUtilities::IsFingerOverUI(GetScene())) return;
    const std::optional<engine::Vec3> target = TargetPoint();
    if (!target) return;
    _isMoving = true;
    engine::motion::MoveTo(Transform(), *target, 0.25f)
        .SetEase(Ease::Linear)
        .OnComplete([this, self = engine::Live<SewingMachine>(*this)] {
            if (self) ArriveAtStitch();
        });
}

void SewingMachine::ArriveAtStitch() {
    // "HIT" is authored to hand over to another state, so that this play restarts it: a play by
    // name alone lets a state that is still current go on.
    if (_animator) _animator->Play("HIT");
    // At the last stitch the level object sets UI inside this fire, which disables this
    // behaviour and starts the shrink before the move is marked over.
    _eventBus->Fire(SignalSewingEnded{});
    _isMoving = false;
}

void SewingMachine::Undo() {
    if (!IsActiveAndEnabled()) return;
    const std::optional<engine::Vec3> target = TargetPoint();
    if (!target) return;
    // A move under way is not stopped; its arrival step still runs.
    engine::motion::MoveTo(Transform(), *target, 0.1f).SetEase(Ease::Linear);
}

std::optional<engine::Vec3> SewingMachine::TargetPoint() const {
    if (!_gameObservables->CurrentLevelObject) return std::nullopt;
    const engine::Live<LevelObject> levelObject = _gameObservables->CurrentLevelObject->Value();
    if (!levelObject) return std::nullopt;
    const engine::Live<engine::SceneObject> stitchPoint = levelObject->CurrentSewingTarget();
    if (!stitchPoint) return std::nullopt;
    const engine::SceneObject* firstChild = Object().Child(0);
    const engine::Vec3 up = firstChild ? firstChild->Transform().Up() : engine::Vec3{0.0f};
    return stitchPoint->Transform().Position() + 0.04f * up;
}

}  // namespace knitting
