#pragma once

#include <functional>

#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/DelayScheduler.h"
#include "engine/tasks/Task.h"

namespace knitting {

// Delayed calls on the frame loop: wait `seconds` of game time, cancellably, then yield a
// getter's value or call an action. Negative or not-a-number seconds are refused at once.
struct TaskExtensions {
    // The pending result completes with the getter's value, read after the wait; cancelled
    // (the getter never called) if the token is cancelled first.
    template <class TResult>
    static engine::Task<TResult> AddReturnDelay(engine::DelayScheduler& scheduler,
                                                std::function<TResult()> getter, float seconds,
                                                engine::CancellationToken cancellationToken = {}) {
        return scheduler.Delay(std::move(getter), seconds, std::move(cancellationToken));
    }

    // Fire and forget: a failure of the action is reported as unobserved, a cancellation is
    // dropped.
    static void AddMethodDelay(engine::DelayScheduler& scheduler, std::function<void()> getter,
                               float seconds, engine::CancellationToken cancellationToken = {});

private:
    static engine::Task<void> AsyncAddMethodDelay(engine::DelayScheduler& scheduler,
                                                  std::function<void()> getter, float seconds,
                                                  engine::CancellationToken cancellationToken);
};

}  // namespace knitting
