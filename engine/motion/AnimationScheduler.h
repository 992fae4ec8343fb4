#pragma once

#include <cstddef>
#include <memory>

#include "engine/motion/Animation.h"
#include "engine/motion/Ease.h"

namespace engine {
class Clock;
}

namespace engine::motion {

class AnimationScheduler;

namespace detail {
struct AnimationState;
// Puts a new animation on `scheduler`, counting from the current frame. A duration of zero or
// less (or NaN) writes the end value inside this call.
Animation Start(AnimationScheduler& scheduler, std::shared_ptr<AnimationState> state,
                float duration);
}  // namespace detail

// The value animations of one scene. The runtime advances them once a frame, in creation
// order, so of two animations on one value the later one wins each frame; starting one stops
// none. An animation ends in the first later frame at which the summed frame durations reach its
// duration (the frame of creation never counts); the end value is set exactly, then its
// completion step runs. Duration 0 sets the end value at once, inside the creating call.
//
// An animation of duration 0 (or less) still ends by the frame rule: its completion step runs in
// the next frame's advance, like a wait of 0 s, and its value is not written again then, so a
// value set directly in between is kept.
//
// Animations may be made, killed or cleared from inside an advance (a completion step, a setter):
// the new ones first advance in the next frame, the ended ones never run again.
class AnimationScheduler {
public:
    explicit AnimationScheduler(const Clock& clock);
    AnimationScheduler(const AnimationScheduler&) = delete;
    AnimationScheduler& operator=(const AnimationScheduler&) = delete;
    ~AnimationScheduler();

    EaseSettings& Settings() { return _settings; }

    // Once a frame, after the clock has moved on. A second call in the same frame moves nothing.
    void Advance();
    // Ends every animation without running it again, completion steps included (scene unload).
    void Clear();
    // Animations not yet ended or killed, paused ones included.
    std::size_t Count() const;

private:
    friend Animation detail::Start(AnimationScheduler&, std::shared_ptr<detail::AnimationState>,
                                   float);
    struct Core;

    // Shared so that an advance in progress survives the scheduler being destroyed under it.
    std::shared_ptr<Core> _core;
    EaseSettings _settings;
};

}  // namespace engine::motion
