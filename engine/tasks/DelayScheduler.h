#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/detail/TaskState.h"
#include "engine/time/Clock.h"

namespace engine {

// The awaited delays of one scene. The runtime advances them once a frame, in the update phase;
// the coroutines awaiting a delay that ends resume inside that Advance.
class DelayScheduler {
public:
    explicit DelayScheduler(const Clock& clock) : _clock(clock) {}
    DelayScheduler(const DelayScheduler&) = delete;
    DelayScheduler& operator=(const DelayScheduler&) = delete;
    ~DelayScheduler() { Clear(); }

    // Waits `seconds` of game time, then calls `getter` and ends with its value (or its
    // exception). The length is whole milliseconds, rounded to nearest with halves away from
    // zero. A negative or NaN `seconds`, or one beyond the millisecond range, fails the task at
    // once with std::invalid_argument; a token already cancelled cancels it at once. In either
    // case the getter is never called.
    template <class G>
    auto Delay(G getter, float seconds, CancellationToken token = {})
        -> Task<std::invoke_result_t<G&>>;

    // Each frame, for each wait in the order they began: a cancelled token ends it as cancelled;
    // otherwise, from the frame after the one it began in, the frame's scaled duration counts,
    // and once the summed durations reach its length (within Deadline::Tolerance) it ends.
    // Waits begun during this call are first looked at in the next frame.
    void Advance();
    // Ends every wait without calling anything, and destroys the coroutines suspended on them.
    // Their tasks read as cancelled.
    void Clear();
    std::size_t Count() const;

private:
    class Wait;
    template <class G, class T>
    class GetterWait;

    // The length of a wait in milliseconds, or nothing for a refused `seconds`.
    static std::optional<std::int64_t> Milliseconds(float seconds);
    static std::exception_ptr Refusal(float seconds);

    const Clock& _clock;
    std::vector<std::unique_ptr<Wait>> _waits;
    std::uint64_t _clears = 0;  // lets Advance notice a Clear made by a continuation
    bool _advancing = false;
};

class DelayScheduler::Wait {
public:
    Wait(CancellationToken token, std::uint64_t frame, std::int64_t milliseconds)
        : token(std::move(token)),
          countedFrame(frame),
          seconds(static_cast<double>(milliseconds) / 1000.0) {}
    virtual ~Wait() = default;

    // Calls the getter and ends the task with what it gives.
    virtual void Finish() = 0;
    virtual detail::TaskStateBase& State() = 0;

    CancellationToken token;
    std::uint64_t countedFrame;  // the last frame whose duration is in `elapsed`
    double seconds;
    double elapsed = 0.0;
};

template <class G, class T>
class DelayScheduler::GetterWait final : public Wait {
public:
    GetterWait(G getter, std::shared_ptr<detail::TaskState<T>> state, CancellationToken token,
               std::uint64_t frame, std::int64_t milliseconds)
        : Wait(std::move(token), frame, milliseconds),
          _getter(std::move(getter)),
          _state(std::move(state)) {}

    void Finish() override {
        // Only the getter's failure belongs to the task; what the resumed coroutines do is
        // theirs.
        std::optional<typename detail::TaskState<T>::Value> value;
        try {
            if constexpr (std::is_void_v<T>) {
                std::invoke(_getter);
                value.emplace();
            } else {
                value.emplace(std::invoke(_getter));
            }
        } catch (...) {
            _state->Fail(std::current_exception());
            return;
        }
        _state->Succeed(std::move(*value));
    }
    detail::TaskStateBase& State() override { return *_state; }

private:
    G _getter;
    std::shared_ptr<detail::TaskState<T>> _state;
};

template <class G>
auto DelayScheduler::Delay(G getter, float seconds, CancellationToken token)
    -> Task<std::invoke_result_t<G&>> {
    using T = std::invoke_result_t<G&>;
    static_assert(!std::is_reference_v<T>, "a delay's getter returns a value, not a reference");
    auto state = std::make_shared<detail::TaskState<T>>();
    const std::optional<std::int64_t> milliseconds = Milliseconds(seconds);
    if (!milliseconds) {
        state->Fail(Refusal(seconds));
    } else if (token.IsCancelled()) {
        state->Cancel();
    } else {
        _waits.push_back(std::make_unique<GetterWait<G, T>>(
            std::move(getter), state, std::move(token), _clock.Frame(), *milliseconds));
    }
    return Task<T>(std::move(state));
}

}  // namespace engine
