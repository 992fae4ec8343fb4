#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class AnimationStateMachine;
class Clock;

// The animation state machines of one scene. A machine is listed from its enable callback to
// its disable callback (which destruction always runs first), so only enabled machines on
// objects active in hierarchy are listed. The runtime calls `Advance` once a frame, after the
// per-frame callbacks and step routines; advancing runs no game code. With nothing to advance,
// and with machines listed, it allocates nothing. Machines reach it from their callbacks, so it
// outlives the scene's final `DestroyAll`.
class StateMachineScheduler {
public:
    explicit StateMachineScheduler(const Clock& clock) : _clock(clock) {}
    StateMachineScheduler(const StateMachineScheduler&) = delete;
    StateMachineScheduler& operator=(const StateMachineScheduler&) = delete;

    // Moves every listed machine on by the frame's scaled duration, in the order they were
    // enabled; a layer whose state was played in this frame stays where it is.
    void Advance();
    // Scene unload: forgets every machine. A machine disabled afterwards is simply not found.
    void Clear();
    std::size_t Count() const { return _machines.size(); }

private:
    friend class AnimationStateMachine;

    void Add(AnimationStateMachine& machine);
    void Remove(AnimationStateMachine& machine);

    const Clock& _clock;
    std::vector<AnimationStateMachine*> _machines;
};

}  // namespace engine
