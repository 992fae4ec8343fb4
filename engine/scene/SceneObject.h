#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/reactive/Subscription.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/BehaviourType.h"
#include "engine/scene/Live.h"
#include "engine/scene/Transform.h"

namespace engine {

class Scene;

// A node of a scene: a transform, an ordered list of children and a list of behaviours. Objects
// are made through their scene (`Scene::CreateObject`, cloning, content) and destroyed through
// `Scene::Destroy`, which takes effect at the end of the frame.
class SceneObject {
public:
    SceneObject(Scene& scene, std::string name);
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    Scene& GetScene() const { return _scene; }
    const std::string& Name() const { return _name; }
    const std::string& Id() const { return _id; }
    void SetId(std::string id) { _id = std::move(id); }

    engine::Transform& Transform() { return _transform; }
    const engine::Transform& Transform() const { return _transform; }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const;
    // Setting the value it already has does nothing. Activating runs, inside this call, the
    // creation (first time only) and enable callbacks of every behaviour that becomes active.
    void SetActive(bool active);

    SceneObject* Parent() const { return _parent; }
    int ChildCount() const { return static_cast<int>(_children.size()); }
    // Null when `index` is out of range.
    SceneObject* Child(int index) const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    // Moves this object to the end of `parent`'s children (or to the top level with null),
    // keeping its world pose.
    void SetParent(SceneObject* parent);

    template <class T, class... Args>
    T& Add(Args&&... args) {
        auto behaviour = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *behaviour;
        AddBehaviour(std::move(behaviour), TypeOf<T>());
        return added;
    }
    // `type` is that of the behaviour's own class (`TypeOf`), which lookups and clones rely on.
    Behaviour& AddBehaviour(std::unique_ptr<Behaviour> behaviour, const BehaviourType& type);
    const std::vector<std::unique_ptr<Behaviour>>& Behaviours() const { return _behaviours; }

    // A behaviour of type T on this object, or an empty reference.
    template <class T>
    Live<T> Get() const {
        return Live<T>(Find<T>());
    }
    // The same as a plain pointer, for the platform's per-frame paths, which use it at once and
    // keep nothing. Null once the object's destruction is requested.
    template <class T>
    T* Find() const {
        for (const auto& behaviour : _behaviours)
            if (T* found = As<T>(*behaviour)) return _life->alive ? found : nullptr;
        return nullptr;
    }
    // The first T on this object or, failing that, on its active descendants, in depth-first
    // pre-order.
    template <class T>
    Live<T> GetInChildren() const {
        if (auto own = Get<T>()) return own;
        for (const auto& child : _children) {
            if (!child->ActiveInHierarchy()) continue;
            if (auto found = child->GetInChildren<T>()) return found;
        }
        return {};
    }
    // Every T on this object and its descendants that are active in hierarchy, in depth-first
    // pre-order.
    template <class T>
    std::vector<Live<T>> GetAllInChildren() const {
        std::vector<Live<T>> found;
        CollectActive<T>(found);
        return found;
    }

    // Ends `subscription` when this object is destroyed (not when it is deactivated).
    void Own(const Subscription& subscription);

    std::shared_ptr<const LifeState> Life() const { return _life; }
    bool Alive() const { return _life->alive; }

private:
    friend class Scene;
    friend class Behaviour;

    // A final type is known by its behaviour type alone, which spares a dynamic cast.
    template <class T>
    static T* As(Behaviour& behaviour) {
        if constexpr (std::is_final_v<T>) {
            return &behaviour.Type() == &TypeOf<T>() ? static_cast<T*>(&behaviour) : nullptr;
        } else {
            return dynamic_cast<T*>(&behaviour);
        }
    }

    template <class T>
    void CollectActive(std::vector<Live<T>>& found) const {
        if (!ActiveInHierarchy()) return;
        for (const auto& behaviour : _behaviours)
            if (T* match = As<T>(*behaviour)) found.emplace_back(*match);
        for (const auto& child : _children) child->CollectActive<T>(found);
    }

    Scene& _scene;
    std::string _name;
    std::string _id;
    engine::Transform _transform{*this};
    SceneObject* _parent = nullptr;
    std::vector<std::unique_ptr<SceneObject>> _children;
    std::vector<std::unique_ptr<Behaviour>> _behaviours;
    std::vector<Subscription> _tied;
    std::shared_ptr<LifeState> _life = std::make_shared<LifeState>();
    bool _activeSelf = true;
    bool _activationDelivered = false;  // active in hierarchy, as the callbacks saw it
};

}  // namespace engine
