#pragma once

#include "engine/math/Matrix.h"
#include "engine/math/Rotation.h"
#include "engine/math/Vector.h"

namespace engine {

class SceneObject;

// The pose of a scene object: local position, rotation and scale relative to its parent; world
// values are derived through the parent chain. Setting a world value stores the matching local
// one, so children follow their parent's later moves.
class Transform {
public:
    explicit Transform(SceneObject& owner) : _owner(owner) {}

    SceneObject& Object() const { return _owner; }

    Vec3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vec3 position) { _localPosition = position; }
    Quat LocalRotation() const { return _localRotation; }
    void SetLocalRotation(Quat rotation) { _localRotation = rotation; }
    Vec3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vec3 scale) { _localScale = scale; }
    Vec3 LocalEuler() const;
    void SetLocalEuler(Vec3 degrees);

    Vec3 Position() const;
    void SetPosition(Vec3 position);
    Quat Rotation() const;
    void SetRotation(Quat rotation);
    Vec3 Euler() const;
    void SetEuler(Vec3 degrees);

    // World directions: the rotation applied to (0, 1, 0) and to (0, 0, -1).
    Vec3 Up() const;
    Vec3 Forward() const;

    Mat4 LocalToWorld() const;

private:
    const Transform* ParentTransform() const;

    SceneObject& _owner;
    Vec3 _localPosition{0.0f};
    Quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 _localScale{1.0f};
};

}  // namespace engine
