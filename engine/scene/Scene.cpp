/*
 * Owns the tree of scene objects and decides when their behaviours receive callbacks. The root and
 * child lists own the objects, while the frame lists hold bare pointers to behaviours and must
 * drop them before those are freed. Activation walks down the tree delivering create and enable
 * callbacks; RunStarts then admits behaviours to the update passes. Destroy only marks a subtree
 * and queues it, and ApplyDestructions later tears it down and frees it.
 */
#include "engine/scene/Scene.h"

#include <algorithm>

#include "engine/scene/Misuse.h"
#include "engine/scene/ObjectListener.h"
#include "engine/scene/SceneObject.h"

namespace engine {

namespace {

// Turns a service pointer that was not set into a Misuse naming it, such as "this scene has no
// clock", so the accessors below never return a null reference.
template <class T>
T& Service(T* service, const char* what) {
    if (!service) throw Misuse(std::string("this scene has no ") + what);
    return *service;
}

}  // namespace

Scene::Scene(int index) : _index(index) {}

Scene::~Scene() {
    // Free children before parents' bookkeeping goes; no callbacks run here (see DestroyAll).
    ForEachFrameList([](auto& list) { list.clear(); });
    _roots.clear();
}

engine::Runtime& Scene::Runtime() const {
    return Service(_services.runtime, "runtime");
}
const Clock& Scene::Time() const {
    return Service(_services.clock, "clock");
}
const engine::Input& Scene::Input() const {
    return Service(_services.input, "input");
}
RoutineScheduler& Scene::Routines() const {
    return Service(_services.routines, "routine scheduler");
}
FrameScheduler& Scene::Frames() const {
    return Service(_services.frames, "frame scheduler");
}
DelayScheduler& Scene::Delays() const {
    return Service(_services.delays, "delay scheduler");
}
di::Container& Scene::Container() const {
    return Service(_services.container, "container");
}
motion::AnimationScheduler& Scene::Animations() const {
    return Service(_services.animations, "value-animation scheduler");
}
StateMachineScheduler& Scene::StateMachines() const {
    return Service(_services.stateMachines, "animation state machine scheduler");
}
const ScreenSize& Scene::Screen() const {
    return Service(_services.screen, "screen");
}

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
    auto object = std::make_unique<SceneObject>(*this, std::move(name));
    // The reference outlives the move below: the sibling list takes over the pointer, and the
    // object keeps its address even when that list grows.
    SceneObject& created = *object;
    created._parent = parent;
    SiblingsOf(created).push_back(std::move(object));
    // This marks the object as activated, so a behaviour registered on it later gets its OnCreate
    // at once in RegisterBehaviour.
    if (!CallbacksHeld() && created.ActiveInHierarchy()) DeliverActivation(created);
    return created;
}

// Depth-first with an explicit stack. Children are pushed in reverse so that they pop in order: a
// root A with children B and C, followed by a root D, is searched A, B, C, D. With duplicate ids
// the first in that order wins. Inactive objects are found too, and null means no match.
SceneObject* Scene::Find(std::string_view id) const {
    std::vector<const SceneObject*> pending;
    for (auto it = _roots.rbegin(); it != _roots.rend(); ++it) pending.push_back(it->get());
    while (!pending.empty()) {
        const SceneObject* object = pending.back();
        pending.pop_back();
        if (object->Id() == id) return const_cast<SceneObject*>(object);
        for (auto it = object->_children.rbegin(); it != object->_children.rend(); ++it)
            pending.push_back(it->get());
    }
    return nullptr;
}

void Scene::Awaken() {
    if (_awake) return;
    _awake = true;
    // By index with the size read anew, because callbacks may add roots and move the list.
    // DeliverActivation returns at once for a root that was already activated.
    for (std::size_t i = 0; i < _roots.size(); ++i)
        if (_roots[i]->ActiveInHierarchy()) DeliverActivation(*_roots[i]);
}

void Scene::Introduce(SceneObject& object) {
    if (!CallbacksHeld() && object.Alive() && object.ActiveInHierarchy()) DeliverActivation(object);
}

void Scene::RegisterBehaviour(Behaviour& behaviour) {
    const BehaviourType& type = behaviour.Type();
    // A type that only updates is listed here too: the update passes skip a behaviour until
    // `_started` is set, and RunStarts is what sets it.
    if (type.starts || type.updates || type.lateUpdates) _unstarted.push_back(&behaviour);
    if (type.updates) _updating.push_back(&behaviour);
    if (type.lateUpdates) _lateUpdating.push_back(&behaviour);
    SceneObject& object = behaviour.Object();
    // Without a delivered activation the behaviour stays uncreated, and DeliverActivation creates
    // it when the object is activated.
    if (CallbacksHeld() || !object._activationDelivered) return;
    behaviour._created = true;
    behaviour.OnCreate();
    // Both flags are read after OnCreate, which may have deactivated the object or disabled the
    // behaviour.
    if (object._activationDelivered && behaviour._enabled) DeliverEnable(behaviour);
}

// Creation (first time only), then enable, behaviour by behaviour; then the children. A
// callback may deactivate the object: the walk stops there, and the behaviours it did not
// reach get their callbacks at the next activation.
void Scene::DeliverActivation(SceneObject& object) {
    if (!object.Alive() || object._activationDelivered || !object.ActiveInHierarchy()) return;
    // Set before any callback, so a nested call returns at once and a deactivation inside a
    // callback has a flag to clear. The checks below detect that clearing.
    object._activationDelivered = true;
    for (std::size_t i = 0; i < object._behaviours.size(); ++i) {
        Behaviour& behaviour = *object._behaviours[i];
        if (!behaviour._created) {
            behaviour._created = true;
            behaviour.OnCreate();
        }
        if (!object._activationDelivered) return;
        // A behaviour added by a callback during this walk was already created and enabled by
        // RegisterBehaviour; the delivered flag keeps it from being enabled twice when the loop
        // reaches it.
        if (behaviour._enabled && !behaviour._enableDelivered) DeliverEnable(behaviour);
        if (!object._activationDelivered) return;
    }
    for (std::size_t i = 0; i < object._children.size(); ++i) {
        DeliverActivation(*object._children[i]);
        if (!object._activationDelivered) return;
    }
}

void Scene::DeliverDeactivation(SceneObject& object) {
    if (!object._activationDelivered) return;
    object._activationDelivered = false;
    for (std::size_t i = 0; i < object._behaviours.size(); ++i)
        DeliverDisable(*object._behaviours[i]);
    // Listeners are told after the object's own OnDisable callbacks, so a routine scheduler
    // listening here also ends a routine that one of them started.
    for (ObjectListener* listener : _listeners) listener->OnObjectDeactivated(object);
    for (std::size_t i = 0; i < object._children.size(); ++i)
        DeliverDeactivation(*object._children[i]);
}

void Scene::DeliverEnable(Behaviour& behaviour) {
    if (behaviour._enableDelivered) return;
    // Recorded before the callback, so a nested request sees the new state. With the matching flag
    // in DeliverDisable, this makes OnEnable and OnDisable alternate.
    behaviour._enableDelivered = true;
    behaviour.OnEnable();
}

void Scene::DeliverDisable(Behaviour& behaviour) {
    if (!behaviour._enableDelivered) return;
    behaviour._enableDelivered = false;
    behaviour.OnDisable();
}

void Scene::Destroy(SceneObject& object) {
    // Doom marks the whole subtree, so a repeated request, or one for a child of a doomed parent,
    // adds no second queue entry.
    if (!object.Alive()) return;
    Doom(object);
    _doomed.push_back(&object);
}

// Live references to the subtree test as absent from here on, although the objects stay in memory
// until the destruction is applied.
void Scene::Doom(SceneObject& object) {
    object._life->alive = false;
    for (auto& behaviour : object._behaviours) behaviour->_life->alive = false;
    for (auto& child : object._children) Doom(*child);
}

// Each pass walks the list as it stood when the pass began: behaviours added meanwhile first
// run in the next pass.
void Scene::RunStarts() {
    const std::size_t count = _unstarted.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* behaviour = _unstarted[i];
        // A behaviour that is not enabled yet is skipped but stays listed, so its OnStart waits
        // for the first pass that finds it enabled.
        if (!behaviour || !behaviour->_enableDelivered || !behaviour->_life->alive) continue;
        behaviour->_started = true;
        behaviour->OnStart();
    }
    std::erase_if(_unstarted,
                  [](const Behaviour* behaviour) { return !behaviour || behaviour->_started; });
}

void Scene::RunUpdates() {
    const std::size_t count = _updating.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* behaviour = _updating[i];
        if (behaviour && behaviour->_started && behaviour->_enableDelivered &&
            behaviour->_life->alive)
            behaviour->OnUpdate();
    }
}

void Scene::RunLateUpdates() {
    const std::size_t count = _lateUpdating.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* behaviour = _lateUpdating[i];
        if (behaviour && behaviour->_started && behaviour->_enableDelivered &&
            behaviour->_life->alive)
            behaviour->OnLateUpdate();
    }
}

// Disable callbacks for the whole subtree first, then destroy callbacks; then what was tied to
// the objects ends and the scene forgets them.
void Scene::TearDown(SceneObject& object) {
    // The list grows while it is walked, giving parents before their descendants: A with children
    // B and C, where B has a child D, yields A, B, C, D.
    std::vector<SceneObject*> subtree{&object};
    for (std::size_t i = 0; i < subtree.size(); ++i)
        for (auto& child : subtree[i]->_children) subtree.push_back(child.get());
    for (SceneObject* member : subtree) {
        for (auto& behaviour : member->_behaviours) DeliverDisable(*behaviour);
        member->_activationDelivered = false;
    }
    for (SceneObject* member : subtree)
        for (auto& behaviour : member->_behaviours)
            if (behaviour->_created) behaviour->OnDestroy();
    for (SceneObject* member : subtree) {
        for (ObjectListener* listener : _listeners) listener->OnObjectDestroyed(*member);
        for (const Subscription& tied : member->_tied) tied.Dispose();
        member->_tied.clear();
        for (auto& behaviour : member->_behaviours) Unlist(*behaviour);
        // Clears every queue entry for this member, its own included, so ApplyDestructions never
        // follows a pointer to an object that was freed along with an ancestor.
        std::replace(_doomed.begin(), _doomed.end(), member, static_cast<SceneObject*>(nullptr));
    }
}

void Scene::ApplyDestructions() {
    if (_doomed.empty()) return;
    // Destroy callbacks may request more destructions; they are handled in this same pass.
    for (std::size_t i = 0; i < _doomed.size(); ++i) {
        // Copied out of the queue because TearDown nulls the entry, while Detach still needs the
        // object.
        SceneObject* object = _doomed[i];
        if (!object) continue;
        TearDown(*object);
        // Receives ownership from Detach, so the object is freed at the end of this turn, after
        // its sibling list has finished erasing the slot.
        std::unique_ptr<SceneObject> owned;
        Detach(*object, owned);
    }
    _doomed.clear();
    ForEachFrameList([](auto& list) { std::erase(list, nullptr); });
}

// Nulled, not erased: a phase may be walking the lists.
void Scene::Unlist(Behaviour& behaviour) {
    const BehaviourType& type = behaviour.Type();
    const auto drop = [&behaviour](std::vector<Behaviour*>& list) {
        std::replace(list.begin(), list.end(), &behaviour, static_cast<Behaviour*>(nullptr));
    };
    // Unconditional, unlike the two below; for a behaviour that has already started, or was never
    // listed, it simply finds no match.
    drop(_unstarted);
    if (type.updates) drop(_updating);
    if (type.lateUpdates) drop(_lateUpdating);
}

void Scene::DestroyAll() {
    // Every root is doomed before any callback runs, so callbacks find references to all these
    // objects absent, and a Destroy call on one of them returns without queuing it.
    for (auto& root : _roots) Doom(*root);
    for (auto& root : _roots) TearDown(*root);
    _doomed.clear();
    ForEachFrameList([](auto& list) { list.clear(); });
    _roots.clear();
}

std::vector<std::unique_ptr<SceneObject>>& Scene::SiblingsOf(SceneObject& object) {
    return object._parent ? object._parent->_children : _roots;
}

void Scene::Detach(SceneObject& object, std::unique_ptr<SceneObject>& owned) {
    auto& siblings = SiblingsOf(object);
    const auto found = std::find_if(siblings.begin(), siblings.end(),
                                    [&](const auto& sibling) { return sibling.get() == &object; });
    // An object missing from its sibling list leaves `owned` untouched. Otherwise the emptied slot
    // is erased and the remaining siblings keep their order.
    if (found == siblings.end()) return;
    owned = std::move(*found);
    siblings.erase(found);
}

}  // namespace engine
