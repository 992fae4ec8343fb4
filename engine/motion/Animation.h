#pragma once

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

    // Settings, meant to be chained right after creation.
    Animation& SetEase(Ease ease);
    // `count` passes in all (-1: endless).
    Animation& SetLoops(int count, LoopType type = LoopType::Restart);
    // Runs on the frame loop in the frame the animation ends, even if its target has been
    // destroyed meanwhile (the target is then no longer touched).
    Animation& OnComplete(std::function<void()> step);

    // Pause keeps the value and the elapsed time; Play goes on from there.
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
