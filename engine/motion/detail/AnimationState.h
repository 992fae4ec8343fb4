#pragma once

#include <cstdint>
#include <functional>

#include "engine/motion/Animation.h"
#include "engine/motion/Ease.h"
#include "engine/scene/Live.h"

namespace engine {
class SceneObject;
}

namespace engine::motion {

namespace detail {

// One animation, shared by its handle and its scheduler. Handles only flip flags and set
// options, so either side may outlive the other; the scheduler alone advances it.
struct AnimationState {
    // Writes the value `share` of the way from the start value (0) to the end value (1), unless
    // the target is gone. The setter may end its own animation; its closure is then released
    // after it returns.
    void Write(float share);
    // Ended or killed: it never writes or completes again, and what its closures hold is
    // released (at once, or when its own setter returns).
    void End();
    bool Reachable() const { return target.Raw() == nullptr || static_cast<bool>(target); }

    // Exact at shares 0 and 1.
    std::function<void(float share)> write;
    // Set for animations of a scene object: once it is destroyed, nothing is written.
    Live<SceneObject> target;
    std::function<void()> onComplete;

    double duration = 0.0;        // of one pass; 0 when the end value was set at creation
    double elapsed = 0.0;         // summed durations of the frames it played in
    std::uint64_t lastFrame = 0;  // the last frame it counted, at first the one it was made in
    Ease ease = Ease::Default;
    int loops = 1;  // passes; -1 is endless
    LoopType loopType = LoopType::Restart;
    bool active = true;
    bool paused = false;
    bool writing = false;
};

}  // namespace detail
}  // namespace engine::motion
