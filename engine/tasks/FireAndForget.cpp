/*
 * Turns an exception that escapes a coroutine into a line of text for a replaceable process-wide
 * reporter. The promise hook passes the exception in flight to the report function, which filters
 * it by type before describing it.
 */
#include "engine/tasks/FireAndForget.h"

#include <iostream>

#include "engine/scene/Misuse.h"
#include "engine/tasks/TaskCancelled.h"

namespace engine {
namespace {

std::function<void(const std::string&)>& Reporter() {
    // Built on first use, so a reporter can be set even during static initialization; it starts
    // empty, which selects standard error.
    static std::function<void(const std::string&)> reporter;
    return reporter;
}

std::string Describe(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "an exception of unknown type";
    }
}

}  // namespace

void FireAndForget::promise_type::unhandled_exception() noexcept {
    ReportUnobservedFailure(std::current_exception());
}

void SetUnobservedFailureReporter(std::function<void(const std::string&)> reporter) {
    Reporter() = std::move(reporter);
}

void ReportUnobservedFailure(std::exception_ptr failure) noexcept {
    // Rethrowing a null exception_ptr is undefined behaviour.
    if (!failure) return;
    try {
        std::rethrow_exception(failure);
    } catch (const TaskCancelled&) {
        return;
    } catch (...) {
    }
    // The frame that failed is already unwinding; a reporter that throws must not take the
    // frame loop down with it.
    try {
        // Built inside the try because allocation can throw, and an exception leaving this
        // noexcept function would terminate the program.
        const std::string line = "unobserved failure: " + Describe(failure);
        if (Reporter()) {
            Reporter()(line);
        } else {
            std::cerr << OneLine(line) << '\n';
        }
    } catch (...) {
    }
}

}  // namespace engine
