/*
 * Starts a delayed action without handing the caller a task: the scheduler's pending delay goes to
 * a coroutine that awaits it.
 */
#include "game/state/TaskExtensions.h"

#include "engine/tasks/FireAndForget.h"

namespace knitting {

namespace {

engine::FireAndForget RunUnobserved(engine::Task<void> pending) {
    // The task is taken by value, so it lives in the coroutine frame until the wait ends.
    co_await pending;
}

}  // namespace

void TaskExtensions::AddMethodDelay(engine::DelayScheduler& scheduler, std::function<void()> getter,
                                    float seconds, engine::CancellationToken cancellationToken) {
    RunUnobserved(
        AsyncAddMethodDelay(scheduler, std::move(getter), seconds, std::move(cancellationToken)));
}

engine::Task<void> TaskExtensions::AsyncAddMethodDelay(
    engine::DelayScheduler& scheduler, std::function<void()> getter, float seconds,
    engine::CancellationToken cancellationToken) {
    return scheduler.Delay(std::move(getter), seconds, std::move(cancellationToken));
}

}  // namespace knitting
