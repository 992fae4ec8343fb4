#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/tasks/FireAndForget.h"
#include "engine/tasks/TaskCancelled.h"

namespace engine::detail {

// The shared state behind a Task: its outcome and the coroutines suspended on it. It changes
// from pending exactly once.
class TaskStateBase {
public:
    enum class Status { Pending, Succeeded, Cancelled, Failed };

    Status status() const { return _status; }
    const std::exception_ptr& failure() const { return _failure; }

    void Await(std::coroutine_handle<> awaiting) { _awaiting.push_back(awaiting); }
    void Cancel() { End(Status::Cancelled); }
    void Fail(std::exception_ptr failure) {
        _failure = std::move(failure);
        End(Status::Failed);
    }
    // Ends the task as cancelled without resuming anything: the frames suspended on it are
    // destroyed, so code after their await never runs.
    void Abandon() {
        _status = Status::Cancelled;
        std::vector<std::coroutine_handle<>> awaiting = std::move(_awaiting);
        _awaiting.clear();
        for (std::coroutine_handle<> frame : awaiting) frame.destroy();
    }

protected:
    void End(Status status) {
        _status = status;
        // A resumed coroutine may await this task again (it continues at once) or end and drop
        // its references; work from a list of our own.
        std::vector<std::coroutine_handle<>> awaiting = std::move(_awaiting);
        _awaiting.clear();
        for (std::coroutine_handle<> frame : awaiting) frame.resume();
    }

private:
    Status _status = Status::Pending;
    std::exception_ptr _failure;
    std::vector<std::coroutine_handle<>> _awaiting;
};

template <class T>
class TaskState : public TaskStateBase {
public:
    using Value = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

    void Succeed(Value value = {}) {
        _value.emplace(std::move(value));
        End(Status::Succeeded);
    }
    const Value& value() const { return *_value; }

private:
    std::optional<Value> _value;
};

// `co_await task`: continues at once if the task has ended, else resumes when it ends, with its
// value or by throwing TaskCancelled or its failure.
template <class T>
class TaskAwaiter {
public:
    explicit TaskAwaiter(std::shared_ptr<TaskState<T>> state) : _state(std::move(state)) {}

    bool await_ready() const noexcept { return _state->status() != TaskStateBase::Status::Pending; }

    template <class Promise>
    void await_suspend(std::coroutine_handle<Promise> awaiting) {
        // Clearing a delay scheduler destroys the frames suspended on its tasks. Only a frame
        // that owns itself can be destroyed from outside; a routine's frame belongs to its
        // scheduler.
        static_assert(std::is_same_v<Promise, FireAndForget::promise_type>,
                      "a Task is awaited inside a FireAndForget coroutine");
        _state->Await(awaiting);
    }

    T await_resume() const {
        switch (_state->status()) {
            case TaskStateBase::Status::Cancelled:
                throw TaskCancelled();
            case TaskStateBase::Status::Failed:
                std::rethrow_exception(_state->failure());
            default:
                break;
        }
        if constexpr (!std::is_void_v<T>) return _state->value();
    }

private:
    std::shared_ptr<TaskState<T>> _state;
};

}  // namespace engine::detail
