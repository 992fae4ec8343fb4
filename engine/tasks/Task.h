#pragma once

#include <exception>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/scene/Misuse.h"
#include "engine/tasks/FireAndForget.h"
#include "engine/tasks/detail/TaskState.h"

namespace engine {

class DelayScheduler;

// A pending result that ends once: succeeded with a value (none for Task<void>), cancelled, or
// failed with an exception. Copies share the result; a move is a copy, so no task is ever empty.
//
// Awaiting it inside a FireAndForget coroutine, `T value = co_await task;`, continues at once if
// it has ended; otherwise the coroutine resumes on the frame loop in the step in which the task
// ends, and gets the value or throws TaskCancelled or the failure.
template <class T>
class Task {
public:
    using Reference =
        std::conditional_t<std::is_void_v<T>, void, std::add_lvalue_reference_t<const T>>;

    Task(const Task&) = default;
    Task& operator=(const Task&) = default;

    bool IsCompleted() const { return _state->status() != Status::Pending; }
    bool IsSucceeded() const { return _state->status() == Status::Succeeded; }
    bool IsCancelled() const { return _state->status() == Status::Cancelled; }
    bool IsFailed() const { return _state->status() == Status::Failed; }

    // The value of a succeeded task; reading any other is a misuse.
    Reference Result() const;
    // The exception of a failed task, else null.
    std::exception_ptr Failure() const { return _state->failure(); }

    detail::TaskAwaiter<T> operator co_await() const { return detail::TaskAwaiter<T>(_state); }

private:
    using Status = detail::TaskStateBase::Status;
    friend class DelayScheduler;

    explicit Task(std::shared_ptr<detail::TaskState<T>> state) : _state(std::move(state)) {}

    std::shared_ptr<detail::TaskState<T>> _state;
};

// Lets a task run to its end unobserved by the caller: a failure is reported as an unobserved
// failure, a cancellation is dropped.
template <class T>
FireAndForget Forget(Task<T> task) {
    co_await task;
}

template <class T>
auto Task<T>::Result() const -> Reference {
    if (!IsSucceeded()) {
        const char* state = IsCancelled() ? "was cancelled" : IsFailed() ? "failed" : "is pending";
        throw Misuse("Result() of a Task<" + TypeName<T>() + "> that " + state +
                     ": await the task, or test IsSucceeded() first");
    }
    if constexpr (!std::is_void_v<T>) return _state->value();
}

}  // namespace engine
