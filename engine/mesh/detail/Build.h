#pragma once

#include <cstdint>
#include <span>

#include "engine/mesh/Mesh.h"
#include "engine/mesh/Shape.h"

namespace engine::mesh::detail {

inline constexpr float pi = 3.14159265358979f;

std::uint32_t AddVertex(Mesh& mesh, Vec3 position, Vec3 normal);
void AddTriangle(Mesh& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c);

// Turns a mesh built round y so that it is built round `axis` (a rotation, so windings and
// normals stay right).
void Orient(Mesh& mesh, Axis axis);

// A point of a profile in the half plane of a radius `r` (>= 0) and a height `y`, with the
// outward normal there (`nr`, `ny`).
struct ProfilePoint {
    float r;
    float y;
    float nr;
    float ny;
};

// Revolves a profile round y in `segments` steps. The profile runs counter-clockwise seen with
// the radius to the right and y up (up the outside, inwards across the top), which makes the
// faces front faces from outside. A point on the axis gets one vertex a step, with the normal of
// that step's middle, so that a cone's tip shades like its sides.
void Revolve(Mesh& mesh, std::span<const ProfilePoint> profile, int segments);

}  // namespace engine::mesh::detail
