#pragma once

#include <exception>

namespace engine {

// What awaiting a cancelled task throws. A fire-and-forget coroutine that lets it escape ends
// quietly: a cancellation is an expected outcome, not a failure to report.
class TaskCancelled : public std::exception {
public:
    const char* what() const noexcept override { return "the task was cancelled"; }
};

}  // namespace engine
