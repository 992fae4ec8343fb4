#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;

float Distance(Vec3 a, Vec3 b);

// Moves `from` toward `to` by at most `maxStep`; lands exactly on `to` when it lies within the
// step and never overshoots.
Vec3 MoveTowards(Vec3 from, Vec3 to, float maxStep);

}  // namespace engine
