#pragma once

#include "engine/math/Vector.h"
#include "engine/scene/Behaviour.h"

namespace engine {

// A physics body; headless, only its velocity is kept.
class PhysicsBody : public Behaviour {
public:
    Vec3 Velocity() const;
    void SetVelocity(Vec3 velocity);

private:
    Vec3 _velocity{0.0f};
};

}  // namespace engine
