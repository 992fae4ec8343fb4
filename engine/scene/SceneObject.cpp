/*
 * Holds the per-node half of the scene tree: the active flag, the order among siblings, the parent
 * link and the subscriptions tied to a node's life. State changes are made on the node first and
 * then handed to the scene, which runs the callbacks. Reordering and reparenting work on the
 * sibling list that the scene returns for the object's current parent.
 */
#include "engine/scene/SceneObject.h"

#include <algorithm>

#include "engine/scene/Scene.h"

namespace engine {

SceneObject::SceneObject(Scene& scene, std::string name) : _scene(scene), _name(std::move(name)) {}

SceneObject::~SceneObject() {
    for (const Subscription& tied : _tied) tied.Dispose();
}

bool SceneObject::ActiveInHierarchy() const {
    for (const SceneObject* object = this; object; object = object->_parent)
        if (!object->_activeSelf) return false;
    return true;
}

void SceneObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    if (_scene.CallbacksHeld() || !_life->alive) return;
    // Switching on reaches the behaviours only if the ancestors are active too. Switching off is
    // delivered only after a delivered activation, which keeps the two paired.
    if (active) {
        if (ActiveInHierarchy()) _scene.DeliverActivation(*this);
    } else if (_activationDelivered) {
        _scene.DeliverDeactivation(*this);
    }
}

SceneObject* SceneObject::Child(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return _children[static_cast<std::size_t>(index)].get();
}

int SceneObject::SiblingIndex() const {
    const auto& siblings = _scene.SiblingsOf(const_cast<SceneObject&>(*this));
    for (std::size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) return static_cast<int>(i);
    return -1;
}

void SceneObject::SetSiblingIndex(int index) {
    auto& siblings = _scene.SiblingsOf(*this);
    const int current = SiblingIndex();
    // With four siblings, -1 becomes 0 and 9 becomes 3.
    const int target = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    if (current == target) return;
    auto begin = siblings.begin();
    if (current < target) {
        // The others keep their relative order: moving index 1 to 3 turns A B C D into A C D B.
        std::rotate(begin + current, begin + current + 1, begin + target + 1);
    } else {
        std::rotate(begin + target, begin + current, begin + current + 1);
    }
}

void SceneObject::SetParent(SceneObject* parent) {
    if (parent == _parent) return;
    // The world pose is read while the old parent still applies. Local scale is left as it is, so
    // world scale can change with the new parent.
    const Vec3 position = _transform.Position();
    const Quat rotation = _transform.Rotation();
    std::unique_ptr<SceneObject> self;
    _scene.Detach(*this, self);
    _parent = parent;
    _scene.SiblingsOf(*this).push_back(std::move(self));
    _transform.SetPosition(position);
    _transform.SetRotation(rotation);
}

Behaviour& SceneObject::AddBehaviour(std::unique_ptr<Behaviour> behaviour,
                                     const BehaviourType& type) {
    Behaviour& added = *behaviour;
    // Owner and type are set before registration, so the scene receives a complete behaviour.
    added._object = this;
    added._type = &type;
    _behaviours.push_back(std::move(behaviour));
    _scene.RegisterBehaviour(added);
    return added;
}

void SceneObject::Own(const Subscription& subscription) {
    if (!_life->alive) {
        subscription.Dispose();
        return;
    }
    _tied.push_back(subscription);
}

}  // namespace engine
