/*
 * Derives world values from the stored local ones by walking up the parent chain at each call.
 * Nothing is cached, so a parent's move shows at the next read, and a deep chain costs more. World
 * setters convert against the parent's pose at the moment of the call.
 */
#include "engine/scene/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/SceneObject.h"

namespace engine {

const Transform* Transform::ParentTransform() const {
    const SceneObject* parent = _owner.Parent();
    return parent ? &parent->Transform() : nullptr;
}

Mat4 Transform::LocalToWorld() const {
    // Applied right to left: with position (5, 0, 0), no rotation and scale 2, the local point (1,
    // 0, 0) lands at (7, 0, 0).
    Mat4 local = glm::translate(Mat4(1.0f), _localPosition) * glm::mat4_cast(_localRotation) *
                 glm::scale(Mat4(1.0f), _localScale);
    const Transform* parent = ParentTransform();
    return parent ? parent->LocalToWorld() * local : local;
}

Vec3 Transform::LocalEuler() const {
    return ToEuler(_localRotation);
}
void Transform::SetLocalEuler(Vec3 degrees) {
    _localRotation = FromEuler(degrees);
}

Vec3 Transform::Position() const {
    const Transform* parent = ParentTransform();
    if (!parent) return _localPosition;
    return Vec3(parent->LocalToWorld() * glm::vec4(_localPosition, 1.0f));
}

void Transform::SetPosition(Vec3 position) {
    const Transform* parent = ParentTransform();
    // Under an unrotated parent at (10, 0, 0) with scale 2, world (14, 0, 0) is stored as (2, 0,
    // 0).
    _localPosition =
        parent ? Vec3(glm::inverse(parent->LocalToWorld()) * glm::vec4(position, 1.0f)) : position;
}

Quat Transform::Rotation() const {
    const Transform* parent = ParentTransform();
    return parent ? parent->Rotation() * _localRotation : _localRotation;
}

void Transform::SetRotation(Quat rotation) {
    const Transform* parent = ParentTransform();
    // Solves world = parent * local for local; quaternion products do not commute, so the inverse
    // must stay on the left.
    _localRotation = parent ? glm::inverse(parent->Rotation()) * rotation : rotation;
}

Vec3 Transform::Euler() const {
    return ToEuler(Rotation());
}
void Transform::SetEuler(Vec3 degrees) {
    SetRotation(FromEuler(degrees));
}

Vec3 Transform::Up() const {
    return Rotation() * Vec3(0.0f, 1.0f, 0.0f);
}
Vec3 Transform::Forward() const {
    return Rotation() * Vec3(0.0f, 0.0f, -1.0f);
}

}  // namespace engine
