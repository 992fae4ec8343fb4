#pragma once

#include <coroutine>
#include <exception>

#include "engine/input/InputFrame.h"

namespace knitting {

// A scripted player written as a coroutine: each `co_yield frame` is the input of one frame.
class FrameScript {
public:
    struct promise_type {
        FrameScript get_return_object() {
            return FrameScript(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        std::suspend_always yield_value(const engine::InputFrame& frame) {
            current = frame;
            return {};
        }
        void return_void() noexcept {}
        void unhandled_exception() { throw; }

        engine::InputFrame current;
    };

    FrameScript(FrameScript&& other) noexcept : _handle(other._handle) { other._handle = nullptr; }
    FrameScript& operator=(FrameScript&&) = delete;
    ~FrameScript() {
        if (_handle) _handle.destroy();
    }

    // The next frame's input; false once the script has ended.
    bool Next(engine::InputFrame& frame) {
        if (!_handle || _handle.done()) return false;
        _handle.resume();
        if (_handle.done()) return false;
        frame = _handle.promise().current;
        return true;
    }
    bool Done() const { return !_handle || _handle.done(); }

private:
    explicit FrameScript(std::coroutine_handle<promise_type> handle) : _handle(handle) {}

    std::coroutine_handle<promise_type> _handle;
};

}  // namespace knitting
