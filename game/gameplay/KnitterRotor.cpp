#include "game/gameplay/KnitterRotor.h"

#include <memory>

#include "engine/events/EventBus.h"
#include "engine/input/Input.h"
#include "engine/motion/Tweens.h"
#include "engine/render/Material.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/gameplay/StateCheck.h"
#include "game/state/GameObservables.h"
#include "game/state/MechanicManager.h"
#include "game/state/Signals.h"
#include "game/state/UIUtilities.h"

namespace knitting {

namespace {

void GiveOwnMaterial(const engine::Live<engine::SkinnedMeshRenderer>& rope) {
    if (!rope) return;
    rope->SetSharedMaterial(rope->OwnMaterial().Copy());
}

void FadeMainColor(const engine::Live<engine::SkinnedMeshRenderer>& rope, engine::Color to) {
    if (!rope) return;
    std::shared_ptr<engine::Material> material = rope->SharedMaterial();
    if (!material) return;
    engine::motion::ColorTo(
        rope->GetScene().Animations(), [material] { return material->MainColor(); },
        [material](engine::Color color) { material->SetMainColor(color); }, to, 0.5f,
        engine::Live<engine::SceneObject>(rope->Object()))
        .SetEase(engine::motion::Ease::Linear);
}

}  // namespace

void KnitterRotor::Validate(const KnitterRotor& rotor, engine::ContentCheck& check) {
    RequireStates(rotor._animator.Get(), {"MOTOR"}, 0, "_animator", check);
}

void KnitterRotor::Construct(GameObservables& gameObservables, engine::EventBus& eventBus,
                             MechanicManager& mechanicManager) {
    _gameObservables = &gameObservables;
    _eventBus = &eventBus;
    _mechanicManager = &mechanicManager;
}

void KnitterRotor::OnCreate() {
    GiveOwnMaterial(_ropeMesh);
    GiveOwnMaterial(_innerRopeMesh);
    // The bus outlives this behaviour if its object is destroyed before the scene ends.
    _eventBus->Subscribe<SignalColorSelected>(
        [this, self = engine::Live<KnitterRotor>(*this)](const SignalColorSelected& signal) {
            if (self) UpdateMaterialColor(signal.ColorType());
        });
}

void KnitterRotor::UpdateMaterialColor(engine::Color colorType) {
    FadeMainColor(_ropeMesh, colorType);
    FadeMainColor(_innerRopeMesh, colorType);
}

void KnitterRotor::OnUpdate() {
    // Test for a new run; the conditions are evaluated in this order, up to the first that fails.
    const bool startsRun = _mechanicManager->GetMechanicState() == MechanicState::KNIT &&
                           !UIUtilities::IsFingerOverUI(GetScene()) &&
                           GetScene().Input().PrimaryButtonDown() && !_isRunning &&
                           !engine::SameColor(_gameObservables->GetColorType(), engine::Color{});
    if (startsRun) {
        // Set first: the subscribers of SignalMovementStarted already see a running rotor.
        _isRunning = true;
        if (_animator) _animator->Play("MOTOR", 0, 0.0f);
        _eventBus->Fire(SignalMovementStarted{});
        // The end test waits for a later frame.
        return;
    }

    // End test. It looks neither at the name of the current state nor at the pointer.
    if (_mechanicManager->GetMechanicState() == MechanicState::KNIT && _isRunning && _animator &&
        _animator->NormalizedTime(0) >= 1.0f) {
        _isRunning = false;
        _eventBus->Fire(SignalMovementEnded{});
    }
}

}  // namespace knitting
