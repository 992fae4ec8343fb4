#include "engine/tasks/DelayScheduler.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

#include "engine/scene/Misuse.h"
#include "engine/time/Clock.h"

namespace engine {
namespace {

// 2^63 is exact in double; every double below it converts to std::int64_t without overflow.
constexpr double MillisecondLimit = 9223372036854775808.0;

}  // namespace

std::optional<std::int64_t> DelayScheduler::Milliseconds(float seconds) {
    // The raw value is tested: -0.0004 s is refused even though it rounds to 0 ms. The
    // comparisons are false for NaN.
    if (!(seconds >= 0.0f)) return std::nullopt;
    const double milliseconds = std::round(static_cast<double>(seconds) * 1000.0);
    if (!(milliseconds < MillisecondLimit)) return std::nullopt;
    return static_cast<std::int64_t>(milliseconds);
}

std::exception_ptr DelayScheduler::Refusal(float seconds) {
    std::ostringstream message;
    message << "a delay of " << seconds
            << " s is refused: seconds must be a number, not negative, and fit in milliseconds";
    return std::make_exception_ptr(std::invalid_argument(message.str()));
}

void DelayScheduler::Advance() {
    if (_advancing) {
        throw Misuse(
            "DelayScheduler::Advance called from inside a delay's continuation; the runtime "
            "advances delays once a frame");
    }
    _advancing = true;
    // Ends the walk even if a getter's value fails to move into its task.
    struct EndWalk {
        DelayScheduler& scheduler;
        ~EndWalk() {
            std::erase(scheduler._waits, nullptr);
            scheduler._advancing = false;
        }
    } endWalk{*this};
    const std::uint64_t frame = _clock.Frame();
    const std::uint64_t clears = _clears;
    // Continuations may add waits (at the end, left for the next frame) or clear the scheduler;
    // the list is walked by index and an ended wait leaves an empty slot until the walk is over.
    const std::size_t count = _waits.size();
    for (std::size_t i = 0; i < count && _clears == clears; ++i) {
        Wait& wait = *_waits[i];
        const bool cancelled = wait.token.IsCancelled();
        if (!cancelled) {
            if (frame <= wait.countedFrame) continue;
            wait.countedFrame = frame;
            wait.elapsed += static_cast<double>(_clock.DeltaTime());
            if (wait.elapsed < wait.seconds - Deadline::Tolerance) continue;
        }
        std::unique_ptr<Wait> ended = std::move(_waits[i]);
        if (cancelled) {
            ended->State().Cancel();
        } else {
            ended->Finish();
        }
    }
}

void DelayScheduler::Clear() {
    ++_clears;
    // Destroying a frame runs its locals' destructors, which could begin new waits.
    while (!_waits.empty()) {
        std::vector<std::unique_ptr<Wait>> waits = std::move(_waits);
        _waits.clear();
        for (const std::unique_ptr<Wait>& wait : waits) {
            if (wait) wait->State().Abandon();
        }
    }
}

std::size_t DelayScheduler::Count() const {
    return static_cast<std::size_t>(
        std::count_if(_waits.begin(), _waits.end(),
                      [](const std::unique_ptr<Wait>& wait) { return wait != nullptr; }));
}

}  // namespace engine
