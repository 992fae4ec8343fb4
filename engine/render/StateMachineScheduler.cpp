/*
 * Advances a scene's listed animation state machines, handing each the same frame number and
 * duration. The list holds plain pointers and owns nothing.
 */
#include "engine/render/StateMachineScheduler.h"

#include <algorithm>

#include "engine/render/AnimationStateMachine.h"
#include "engine/time/Clock.h"

namespace engine {

void StateMachineScheduler::Advance() {
    const std::uint64_t frame = _clock.Frame();
    const float seconds = _clock.DeltaTime();
    for (AnimationStateMachine* machine : _machines)
        if (machine->IsActiveAndEnabled()) machine->Advance(frame, seconds);
}

void StateMachineScheduler::Clear() {
    _machines.clear();
}

void StateMachineScheduler::Add(AnimationStateMachine& machine) {
    // A machine listed twice would advance twice in a frame.
    if (std::find(_machines.begin(), _machines.end(), &machine) == _machines.end())
        _machines.push_back(&machine);
}

void StateMachineScheduler::Remove(AnimationStateMachine& machine) {
    // Erasing keeps the order of the remaining machines.
    std::erase(_machines, &machine);
}

}  // namespace engine
