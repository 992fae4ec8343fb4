/*
 * Overwrites chosen axes of a body's velocity by reading, changing and writing the whole vector:
 * (1, 2, 3) with only y given as 0 becomes (1, 0, 3).
 */
#include "game/presentation/RigidbodyExtensions.h"

#include "engine/math/Vector.h"
#include "engine/render/PhysicsBody.h"

namespace knitting {

void RigidbodyExtensions::ChangeVelocity(engine::PhysicsBody& rb, std::optional<float> x,
                                         std::optional<float> y, std::optional<float> z) {
    engine::Vec3 velocity = rb.Velocity();
    if (x) velocity.x = *x;
    if (y) velocity.y = *y;
    if (z) velocity.z = *z;
    rb.SetVelocity(velocity);
}

}  // namespace knitting
