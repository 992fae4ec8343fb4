#pragma once

namespace engine {

class SceneObject;

// Told when an object stops being active in hierarchy or is destroyed, so that what runs on its
// behalf (step routines) ends with it.
class ObjectListener {
public:
    virtual void OnObjectDeactivated(SceneObject& object) = 0;
    virtual void OnObjectDestroyed(SceneObject& object) = 0;

protected:
    ~ObjectListener() = default;
};

}  // namespace engine
