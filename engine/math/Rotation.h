#pragma once

#include <glm/gtc/quaternion.hpp>

#include "engine/math/Vector.h"

namespace engine {

using Quat = glm::quat;

// Euler angles are degrees, applied z first, then x, then y. Any written value means the same
// rotation; read back, each angle lies in [0, 360).
Quat FromEuler(Vec3 degrees);
Vec3 ToEuler(Quat rotation);

Quat Identity();
// Spherical interpolation the shortest way round.
Quat Slerp(Quat from, Quat to, float t);

}  // namespace engine
