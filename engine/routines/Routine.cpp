#include "engine/routines/Routine.h"

#include "engine/routines/RoutineScheduler.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace engine {

Routine::~Routine() {
    if (_handle) _handle.destroy();
}

void Routine::StartOn(Behaviour& behaviour) && {
    auto handle = _handle;
    _handle = nullptr;
    if (!handle) return;
    // Finished before its first wait, or started on an object that cannot run routines.
    if (handle.done() || !behaviour.Object().ActiveInHierarchy() || !behaviour.Object().Alive()) {
        handle.destroy();
        return;
    }
    handle.promise().owner->GetScene().Routines().Add(handle);
}

void Wait::await_suspend(std::coroutine_handle<Routine::promise_type> handle) const {
    Routine::promise_type& promise = handle.promise();
    promise.deadline = Deadline(promise.owner->GetScene().Time(), seconds);
}

}  // namespace engine
