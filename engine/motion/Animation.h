#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/motion/Ease.h"

namespace engine::motion {

enum class LoopType : std::int32_t {
    Restart,  // each pass starts again from the start value
    Yoyo,     // passes go back and forth: to the end value, back to the start, ...
};

namespace detail {
struct AnimationState;
}

// A handle to one value animation. Every animation plays from the moment it is made: it takes
// its start value then and first advances in the next frame. The handle stays safe to use after
// the animation has ended (then every call does nothing).
class Animation {
public:
    Animation() = default;
    explicit Animation(std::shared_ptr<detail::AnimationState> state) : _state(std::move(state)) {}

    // Settings, meant to be chained right after creation; on an ended animation they do nothing.
    // An ease outside the list is a reported misuse.
    Animation& SetEase(Ease ease);
    // `count` passes in all (-1: endless; 0 counts as a single pass; below -1 is a reported
    // misuse). Each pass lasts the whole duration, and the time past a pass's end carries into
    // the next, so a restarting loop shows its start value again in the frame a pass ends. A
    // backward pass of a back-and-forth loop runs the curve on reversed time, so it retraces
    // the forward pass. An animation of duration 0 has ended at its end value already and
    // ignores its loops.
    Animation& SetLoops(int count, LoopType type = LoopType::Restart);
    // Runs on the frame loop in the frame the animation ends, even if its target has been
    // destroyed meanwhile (the target is then no longer touched). Never for an endless loop.
    Animation& OnComplete(std::function<void()> step);

    // Pause keeps the value and the elapsed time; Play goes on from there. A frame counts if the
    // animation is playing when the scheduler advances.
    void Pause();
    void Play();
    // Ends it where it is, without its completion step.
    void Kill();

    bool IsActive() const;   // not yet ended or killed
    bool IsPlaying() const;  // active and not paused

private:
    std::shared_ptr<detail::AnimationState> _state;
};

}  // namespace engine::motion
