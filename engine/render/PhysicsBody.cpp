/*
 * Stores a velocity for callers to read back; nothing here moves the object.
 */
#include "engine/render/PhysicsBody.h"

namespace engine {

Vec3 PhysicsBody::Velocity() const {
    return _velocity;
}

void PhysicsBody::SetVelocity(Vec3 velocity) {
    _velocity = velocity;
}

}  // namespace engine
