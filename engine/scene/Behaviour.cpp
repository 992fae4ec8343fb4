/*
 * Reaches the transform and scene through the owning object, and turns a change of the enabled
 * flag into an immediate callback when the object is already active.
 */
#include "engine/scene/Behaviour.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace engine {

Transform& Behaviour::Transform() const {
    return _object->Transform();
}

Scene& Behaviour::GetScene() const {
    return _object->GetScene();
}

bool Behaviour::IsActiveAndEnabled() const {
    return _enabled && _life->alive && _object->ActiveInHierarchy();
}

void Behaviour::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    Scene& scene = GetScene();
    // In these cases only the flag changes, and the activation walk reads it later.
    if (scene.CallbacksHeld() || !_object->_activationDelivered || !_created) return;
    if (enabled) {
        scene.DeliverEnable(*this);
    } else {
        scene.DeliverDisable(*this);
    }
}

}  // namespace engine
