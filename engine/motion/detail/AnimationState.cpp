#include "engine/motion/detail/AnimationState.h"

namespace engine::motion::detail {

namespace {

// Marks the setter as running for its whole scope, a setter that throws included.
class WritingScope {
public:
    explicit WritingScope(AnimationState& state) : _state(state) { _state.writing = true; }
    ~WritingScope() { _state.writing = false; }
    WritingScope(const WritingScope&) = delete;
    WritingScope& operator=(const WritingScope&) = delete;

private:
    AnimationState& _state;
};

}  // namespace

void AnimationState::Write(float share) {
    if (!write || !Reachable()) return;
    {
        const WritingScope scope(*this);
        write(share);
    }
    if (!active) End();
}

void AnimationState::End() {
    active = false;
    onComplete = nullptr;
    // A closure must not be destroyed while it runs; `Write` comes back here once it returns.
    if (writing) return;
    write = nullptr;
    target = {};
}

}  // namespace engine::motion::detail
