#pragma once

#include <coroutine>
#include <cstddef>
#include <vector>

#include "engine/routines/Routine.h"
#include "engine/scene/ObjectListener.h"

namespace engine {

class Clock;
class SceneObject;

// The step routines of one scene. The runtime resumes those whose wait has elapsed once a frame.
class RoutineScheduler : public ObjectListener {
public:
    explicit RoutineScheduler(const Clock& clock) : _clock(clock) {}
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    // Takes over a suspended routine of `owner`'s behaviour.
    void Add(std::coroutine_handle<Routine::promise_type> routine);
    // Resumes every routine whose wait has elapsed; routines added meanwhile wait for a later
    // frame.
    void Resume();
    // Ends every routine without running it again.
    void Clear();
    std::size_t Count() const;

    void OnObjectDeactivated(SceneObject& object) override { StopFor(object); }
    void OnObjectDestroyed(SceneObject& object) override { StopFor(object); }

private:
    struct Entry {
        std::coroutine_handle<Routine::promise_type> handle;
        SceneObject* object;
        bool stopRequested = false;
    };

    void StopFor(SceneObject& object);

    const Clock& _clock;
    std::vector<Entry> _entries;
    std::coroutine_handle<> _running;
};

}  // namespace engine
