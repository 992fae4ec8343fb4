#pragma once

#include <tuple>

#include "engine/math/Color.h"
#include "engine/render/AnimationStateMachine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Live.h"
#include "engine/scene/Reflect.h"

namespace engine {
class EventBus;
}

namespace knitting {

class GameObservables;
class MechanicManager;

// The driving half of the knitting machine. In KNIT, a press outside the interface with a colour
// chosen starts one knit step: it plays "MOTOR" and fires SignalMovementStarted, and once "MOTOR"
// has reached its end it fires SignalMovementEnded. It also recolours its two ropes whenever a
// swatch is picked, in every phase.
//
// Undo leaves it alone, and nothing resets it: a run still going when the phase leaves KNIT is
// never ended.
class KnitterRotor : public engine::Behaviour {
protected:
    // Gives each rope a material of its own, so that recolouring one reaches no other object.
    void OnCreate() override;
    void OnUpdate() override;

private:
    friend struct engine::Reflect;
    static constexpr auto Fields() {
        using engine::Field;
        return std::tuple{Field("_animator", &KnitterRotor::_animator),
                          Field("_ropeMesh", &KnitterRotor::_ropeMesh),
                          Field("_innerRopeMesh", &KnitterRotor::_innerRopeMesh)};
    }
    // "MOTOR" on layer 0: a run that never ends would hold the knitting for good.
    static void Validate(const KnitterRotor& rotor, engine::ContentCheck& check);
    void Construct(GameObservables& gameObservables, engine::EventBus& eventBus,
                   MechanicManager& mechanicManager);
    // Fades both ropes to `colorType` over 0.5 s. A fade still running goes on, so the fade begun
    // last ends last.
    void UpdateMaterialColor(engine::Color colorType);

    GameObservables* _gameObservables = nullptr;
    engine::EventBus* _eventBus = nullptr;
    MechanicManager* _mechanicManager = nullptr;
    // "MOTOR" on layer 0 is the run animation. Without a state machine nothing plays and a run,
    // once started, never ends.
    engine::Live<engine::AnimationStateMachine> _animator;
    engine::Live<engine::SkinnedMeshRenderer> _ropeMesh;
    engine::Live<engine::SkinnedMeshRenderer> _innerRopeMesh;
    // A run was started and its end has not been seen yet.
    bool _isRunning = false;
};

}  // namespace knitting
