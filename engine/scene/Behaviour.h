#pragma once

#include <memory>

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
