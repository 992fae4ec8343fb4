#pragma once

#include <cstddef>
#include <memory>

#include "engine/reactive/Stream.h"
#include "engine/reactive/Unit.h"

namespace engine {

class Clock;

// The game-time streams of one scene: the per-frame stream, one-shot timers and delayed values.
// The runtime calls `Tick` once a frame in the update phase. Every wait follows the frame loop's
// wait rule (`Deadline`): the frame in which it began never counts.
//
// Subscribing or ending subscriptions from inside a tick is safe; what is added during a tick
// first runs in a later one. Streams and subscriptions may outlive the scheduler: once it is
// gone, subscribing delivers nothing and ending a subscription is harmless.
class FrameScheduler {
public:
    explicit FrameScheduler(const Clock& clock);
    FrameScheduler(const FrameScheduler&) = delete;
    FrameScheduler& operator=(const FrameScheduler&) = delete;
    // Ends everything pending, as `Clear` does.
    ~FrameScheduler();

    // Ticks once a frame, from the next `Tick` on, until the subscription ends.
    Stream<Unit> EveryFrame();
    // Each subscription starts its own one-shot timer: it fires once, in the first frame that
    // meets the wait rule, then completes. A subscription ended before then never fires.
    Stream<Unit> Timer(float seconds);

    // Per-frame subscribers first, in subscription order; then the timers and delayed values
    // due now, in the order they were scheduled.
    void Tick();
    // Scene unload: every per-frame subscription, timer and pending delayed value ends without
    // running again, and releases what its handlers hold.
    void Clear();

    // Per-frame subscriptions, timers and delayed values still to run.
    std::size_t Count() const;

private:
    friend detail::ScheduleAction detail::ScheduleAfter(FrameScheduler&, float, const char*);
    struct Core;

    std::shared_ptr<Core> _core;
};

}  // namespace engine
