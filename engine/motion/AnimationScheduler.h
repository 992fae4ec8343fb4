#pragma once

#include <cstddef>
#include "engine/motion/Animation.h"
#include "engine/motion/Ease.h"

namespace engine {
class Clock;
}

namespace engine::motion {

// The value animations of one scene. The runtime advances them once a frame, in creation
// order, so of two animations on one value the later one wins each frame; starting one stops
// none. An animation ends in the first later frame at which the summed frame durations reach its
// duration (the frame of creation never counts); the end value is set exactly, then its
// completion step runs. Duration 0 sets the end value at once, inside the creating call.
class AnimationScheduler {
public:
    explicit AnimationScheduler(const Clock& clock);
    AnimationScheduler(const AnimationScheduler&) = delete;
    AnimationScheduler& operator=(const AnimationScheduler&) = delete;
    ~AnimationScheduler();

    EaseSettings& Settings() { return _settings; }

    void Advance();
    // Ends every animation without running it again.
    void Clear();
    std::size_t Count() const;
};

}  // namespace engine::motion
