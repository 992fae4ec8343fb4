#include "engine/motion/AnimationScheduler.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "engine/motion/detail/AnimationState.h"
#include "engine/scene/Misuse.h"
#include "engine/time/Clock.h"

namespace engine::motion {

namespace {

using detail::AnimationState;

// Ends the animation at the value its last pass ends on, then runs its completion step.
void Finish(AnimationState& state) {
    // A zero-length animation wrote its end value when it was made; writing it again would undo
    // whatever has set the value since.
    if (state.duration > 0.0) {
        const bool endsAtStart = state.loopType == LoopType::Yoyo && state.loops % 2 == 0;
        state.Write(endsAtStart ? 0.0f : 1.0f);
        // Killed by its own setter: no completion.
        if (!state.active) return;
    }
    std::function<void()> step = std::move(state.onComplete);
    state.End();
    if (step) step();
}

void Progress(AnimationState& state, const EaseSettings& settings) {
    if (state.duration <= 0.0) return Finish(state);
    const bool endless = state.loops < 0;
    if (!endless && state.elapsed >= state.duration * state.loops - Deadline::Tolerance)
        return Finish(state);

    // Passes end by the same tolerance as the whole animation; the time past a pass's end
    // carries into the next, so an endless loop keeps step with game time.
    const double passes = std::floor((state.elapsed + Deadline::Tolerance) / state.duration);
    const double within =
        std::clamp((state.elapsed - passes * state.duration) / state.duration, 0.0, 1.0);
    const bool backward = state.loopType == LoopType::Yoyo && std::fmod(passes, 2.0) != 0.0;
    const float time = static_cast<float>(backward ? 1.0 - within : within);
    state.Write(Evaluate(state.ease, time, settings));
}

}  // namespace

struct AnimationScheduler::Core {
    explicit Core(const Clock& clock) : clock(clock) {}

    // Ended animations leave the list only outside an advance, so an advance's indices stay
    // valid; their closures are already released, so dropping them runs no game code.
    void Prune() {
        std::erase_if(animations,
                      [](const std::shared_ptr<AnimationState>& state) { return !state->active; });
    }

    // Marks an advance in progress for its whole scope, a completion step that throws included.
    class Advancing {
    public:
        explicit Advancing(Core& core) : _core(core) { _core.advancing = true; }
        ~Advancing() {
            _core.advancing = false;
            _core.Prune();
        }
        Advancing(const Advancing&) = delete;
        Advancing& operator=(const Advancing&) = delete;

    private:
        Core& _core;
    };

    const Clock& clock;
    std::vector<std::shared_ptr<AnimationState>> animations;  // creation order
    bool advancing = false;
};

AnimationScheduler::AnimationScheduler(const Clock& clock) : _core(std::make_shared<Core>(clock)) {}

AnimationScheduler::~AnimationScheduler() {
    Clear();
}

void AnimationScheduler::Advance() {
    // Held, with a copy of the settings, so that a completion step may destroy the scheduler.
    const std::shared_ptr<Core> core = _core;
    if (core->advancing)
        throw Misuse(
            "AnimationScheduler::Advance was called from inside an advance; the runtime advances "
            "the animations once a frame");
    const EaseSettings settings = _settings;
    const Core::Advancing advancing(*core);

    const std::uint64_t frame = core->clock.Frame();
    const double delta = core->clock.DeltaTime();
    // Animations made during this advance are left for the next frame.
    const std::size_t count = core->animations.size();
    for (std::size_t i = 0; i < count && i < core->animations.size(); ++i) {
        // The list only grows during an advance, and it holds the state; a reallocation moves
        // the pointer, not the state.
        AnimationState& state = *core->animations[i];
        if (!state.active || state.paused || state.lastFrame >= frame) continue;
        state.lastFrame = frame;
        state.elapsed += delta;
        Progress(state, settings);
    }
}

void AnimationScheduler::Clear() {
    Core& core = *_core;
    // Releasing a closure may run game code that starts an animation, so walk by index; what
    // it starts stays.
    const std::size_t count = core.animations.size();
    for (std::size_t i = 0; i < count && i < core.animations.size(); ++i) core.animations[i]->End();
    if (!core.advancing) core.Prune();
}

std::size_t AnimationScheduler::Count() const {
    return static_cast<std::size_t>(
        std::count_if(_core->animations.begin(), _core->animations.end(),
                      [](const std::shared_ptr<AnimationState>& state) { return state->active; }));
}

namespace detail {

Animation Start(AnimationScheduler& scheduler, std::shared_ptr<AnimationState> state,
                float duration) {
    AnimationScheduler::Core& core = *scheduler._core;
    state->duration = duration > 0.0f ? static_cast<double>(duration) : 0.0;
    state->lastFrame = core.clock.Frame();
    core.animations.push_back(state);
    if (state->duration == 0.0) state->Write(1.0f);
    return Animation(std::move(state));
}

}  // namespace detail

}  // namespace engine::motion
