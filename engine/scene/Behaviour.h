#pragma once

#include <memory>
#include <type_traits>

#include "engine/scene/Live.h"

namespace engine {

class Scene;
class SceneObject;
class Transform;
struct BehaviourType;

// A behaviour attached to a scene object. The scene calls its seven callbacks:
// - OnCreate once, when its object is first active in hierarchy (after injection);
// - OnEnable after creation and whenever it becomes enabled and active again;
// - OnStart once, before its first OnUpdate, in the first frame it is active and enabled;
// - OnUpdate and OnLateUpdate once a frame while active and enabled;
// - OnDisable when it is disabled, its object leaves active-in-hierarchy, or before destroy;
// - OnDestroy when its destruction takes effect (only if it was ever created).
class Behaviour {
public:
    Behaviour() = default;
    Behaviour(const Behaviour&) = delete;
    Behaviour& operator=(const Behaviour&) = delete;
    virtual ~Behaviour() = default;

    SceneObject& Object() const { return *_object; }
    engine::Transform& Transform() const;
    Scene& GetScene() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled, and its object active in hierarchy.
    bool IsActiveAndEnabled() const;

    const BehaviourType& Type() const { return *_type; }
    std::shared_ptr<const LifeState> Life() const { return _life; }

    // Starts a step routine of this behaviour; it has already run to its first wait.
    template <class R>
    void StartRoutine(R&& routine) {
        static_cast<R&&>(routine).StartOn(*this);
    }

    // Whether type T has its own per-frame and late per-frame callbacks, so that the scene walks
    // only those that do. Named from here, the base's callback is within reach through T; an
    // override declared protected or private in T (or a base of T) is not, and a public one has
    // T's own type.
    template <class T>
    static constexpr bool Updates() {
        if constexpr (requires { &T::OnUpdate; })
            return !std::is_same_v<decltype(&T::OnUpdate), void (Behaviour::*)()>;
        return true;
    }
    template <class T>
    static constexpr bool LateUpdates() {
        if constexpr (requires { &T::OnLateUpdate; })
            return !std::is_same_v<decltype(&T::OnLateUpdate), void (Behaviour::*)()>;
        return true;
    }
    template <class T>
    static constexpr bool Starts() {
        if constexpr (requires { &T::OnStart; })
            return !std::is_same_v<decltype(&T::OnStart), void (Behaviour::*)()>;
        return true;
    }

protected:
    virtual void OnCreate() {}
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class SceneObject;
    friend class Scene;

    SceneObject* _object = nullptr;
    const BehaviourType* _type = nullptr;
    std::shared_ptr<LifeState> _life = std::make_shared<LifeState>();
    bool _enabled = true;
    bool _created = false;
    bool _enableDelivered = false;  // enabled and active in hierarchy, as the callbacks saw it
    bool _started = false;
};

}  // namespace engine
