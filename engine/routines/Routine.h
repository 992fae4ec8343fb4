#pragma once

#include <coroutine>
#include <type_traits>

#include "engine/scene/Behaviour.h"
#include "engine/time/Clock.h"

namespace engine {

// A step routine: a coroutine member of a behaviour that waits seconds of game time between
// steps. It starts eagerly, running to its first wait inside the call that makes it, and
// `StartRoutine` hands it to the scene, which resumes it on the frame loop:
//
//     Routine LevelController::Starting() {
//         co_await Wait(0.25f);
//         ...
//     }
//     StartRoutine(Starting());
//
// A routine stops (its frame is destroyed) when its behaviour's object is deactivated or
// destroyed, and when the scene unloads.
class [[nodiscard]] Routine {
public:
    struct promise_type {
        // A routine is a member of a behaviour: the promise learns its owner from the object
        // argument. (GCC 12 hands member coroutines `this` as a pointer, others `*this`.)
        template <class Self, class... Args>
        explicit promise_type(Self& self, const Args&...) : owner(OwnerOf(self)) {}

        template <class Self>
        static Behaviour* OwnerOf(Self& self) {
            if constexpr (std::is_pointer_v<Self>) {
                static_assert(std::is_base_of_v<Behaviour, std::remove_pointer_t<Self>>,
                              "a routine is a behaviour's member");
                return self;
            } else {
                static_assert(std::is_base_of_v<Behaviour, Self>,
                              "a routine is a behaviour's member");
                return &self;
            }
        }

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() { throw; }

        Behaviour* owner;
        Deadline deadline;
    };

    Routine(Routine&& other) noexcept : _handle(other._handle) { other._handle = nullptr; }
    Routine& operator=(Routine&&) = delete;
    ~Routine();

    bool Done() const { return !_handle || _handle.done(); }

    // Used by Behaviour::StartRoutine.
    void StartOn(Behaviour& behaviour) &&;

private:
    explicit Routine(std::coroutine_handle<promise_type> handle) : _handle(handle) {}

    std::coroutine_handle<promise_type> _handle;
};

// `co_await Wait(seconds)`: resumes in the first later frame at which the summed frame durations
// since this frame reach `seconds`. The frame the wait begins in never counts, so Wait(0) resumes
// in the next frame.
struct Wait {
    explicit Wait(float waitSeconds) : seconds(waitSeconds) {}

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> handle) const;
    void await_resume() const noexcept {}

    float seconds;
};

}  // namespace engine
