#pragma once

#include "engine/render/AnimationStateMachine.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Live.h"
#include "engine/scene/Reflect.h"
#include "game/state/MechanicState.h"

namespace knitting {

class GameObservables;

// Makes the state machine of its own object follow the level phase: each phase from KNIT on
// plays the state named after it, once, when the phase begins.
class GameAnimationManager : public engine::Behaviour {
protected:
    void OnCreate() override;

private:
    friend struct engine::Reflect;
    // Every phase state on the state machine of its own object.
    static void Validate(const GameAnimationManager& manager, engine::ContentCheck& check);
    void Construct(GameObservables& gameObservables);
    // NONE and REQUEST (and any value outside KNIT to COMPLETE) play nothing.
    void ChangeGameAnimatorState(MechanicState mechanicState);

    GameObservables* _gameObservables = nullptr;
    // The state machine of its own object, taken at creation; none means nothing is played.
    engine::Live<engine::AnimationStateMachine> _animator;
};

}  // namespace knitting
