#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <string>

namespace engine {

// The return type of a coroutine whose caller wants nothing back. It starts eagerly and runs to
// its first suspension inside the call. Its frame owns itself and is freed when the body ends, or
// when the scheduler of the task it waits on is cleared. A failure escaping the body is reported
// as an unobserved failure; a TaskCancelled is dropped.
class FireAndForget {
public:
    struct promise_type {
        FireAndForget get_return_object() noexcept { return {}; }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_never final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };
};

// Replaces where unobserved failures go. The reporter gets one line, "unobserved failure: <what>";
// an empty reporter restores the default, which writes that line to standard error.
void SetUnobservedFailureReporter(std::function<void(const std::string&)> reporter);

// Reports `failure` through the current reporter, unless it is a TaskCancelled. Never throws.
void ReportUnobservedFailure(std::exception_ptr failure) noexcept;

}  // namespace engine
