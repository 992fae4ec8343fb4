#include "engine/routines/RoutineScheduler.h"

#include <algorithm>

#include "engine/time/Clock.h"

namespace engine {

RoutineScheduler::~RoutineScheduler() {
    Clear();
}

void RoutineScheduler::Add(std::coroutine_handle<Routine::promise_type> routine) {
    _entries.push_back({routine, &routine.promise().owner->Object()});
}

void RoutineScheduler::Resume() {
    const std::size_t count = _entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        // By index: resuming may add routines and move the list.
        auto handle = _entries[i].handle;
        if (!handle || !handle.promise().deadline.Reached(_clock)) continue;
        _running = handle;
        try {
            handle.resume();
        } catch (...) {
            _running = nullptr;
            handle.destroy();
            _entries[i].handle = nullptr;
            throw;
        }
        _running = nullptr;
        if (handle.done() || _entries[i].stopRequested) {
            handle.destroy();
            _entries[i].handle = nullptr;
        }
    }
    std::erase_if(_entries, [](const Entry& entry) { return !entry.handle; });
}

void RoutineScheduler::Clear() {
    // Take the list first: destroying a frame runs destructors of its locals, which must not
    // find a half-cleared scheduler.
    std::vector<Entry> entries;
    entries.swap(_entries);
    for (Entry& entry : entries)
        if (entry.handle) entry.handle.destroy();
}

std::size_t RoutineScheduler::Count() const {
    return static_cast<std::size_t>(std::count_if(_entries.begin(), _entries.end(),
                                                  [](const Entry& entry) { return entry.handle; }));
}

void RoutineScheduler::StopFor(SceneObject& object) {
    for (Entry& entry : _entries) {
        if (!entry.handle || entry.object != &object) continue;
        if (entry.handle == _running) {
            // It is running now: it ends once it has suspended.
            entry.stopRequested = true;
        } else {
            entry.handle.destroy();
            entry.handle = nullptr;
        }
    }
}

}  // namespace engine
