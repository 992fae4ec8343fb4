/*
 * Forwards each call on a handle to the state it shares with its copies, and does nothing once
 * that state is inactive or if the handle is empty. Settings return the handle itself for
 * chaining.
 */
#include "engine/motion/Animation.h"

#include <string>
#include <utility>

#include "engine/motion/detail/AnimationState.h"
#include "engine/scene/Misuse.h"

namespace engine::motion {

Animation& Animation::SetEase(Ease ease) {
    // Arguments are checked before activity, so a bad ease is reported even on an ended animation.
    if (ease < Ease::Default || ease > Ease::InOutFlash)
        throw Misuse("Animation::SetEase was given ease " +
                     std::to_string(static_cast<std::int32_t>(ease)) +
                     ", which is not one of the curves of Ease");
    if (IsActive()) _state->ease = ease;
    return *this;
}

Animation& Animation::SetLoops(int count, LoopType type) {
    if (count < -1)
        throw Misuse(
            "Animation::SetLoops needs a pass count of 1 or more, or -1 for endless, not " +
            std::to_string(count));
    if (type != LoopType::Restart && type != LoopType::Yoyo)
        throw Misuse("Animation::SetLoops was given a loop type that is neither Restart nor Yoyo");
    if (IsActive()) {
        // The stored count is therefore -1 or at least 1, never 0.
        _state->loops = count == 0 ? 1 : count;
        _state->loopType = type;
    }
    return *this;
}

Animation& Animation::OnComplete(std::function<void()> step) {
    // Replaces an earlier step; on an ended animation the new one is dropped without running.
    if (IsActive()) _state->onComplete = std::move(step);
    return *this;
}

void Animation::Pause() {
    if (IsActive()) _state->paused = true;
}

void Animation::Play() {
    if (IsActive()) _state->paused = false;
}

void Animation::Kill() {
    if (IsActive()) _state->End();
}

bool Animation::IsActive() const {
    return _state && _state->active;
}

bool Animation::IsPlaying() const {
    return IsActive() && !_state->paused;
}

}  // namespace engine::motion
