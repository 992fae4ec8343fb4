#pragma once

#include <optional>

namespace engine {
class PhysicsBody;
}

namespace knitting {

// Per-axis setting of a physics body's velocity.
struct RigidbodyExtensions {
    // Each given number replaces its axis of the velocity, an absent one leaves it; the velocity
    // is written back even when nothing is given.
    static void ChangeVelocity(engine::PhysicsBody& rb, std::optional<float> x = std::nullopt,
                               std::optional<float> y = std::nullopt,
                               std::optional<float> z = std::nullopt);
};

}  // namespace knitting
