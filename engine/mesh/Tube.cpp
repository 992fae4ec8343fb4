#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/mesh/Primitives.h"
#include "engine/mesh/detail/Build.h"

namespace engine::mesh {

namespace {

using detail::AddTriangle;
using detail::AddVertex;

// Any unit vector square to the unit vector `direction`.
Vec3 Across(Vec3 direction) {
    const Vec3 other = std::abs(direction.x) < 0.9f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
    return glm::normalize(glm::cross(direction, other));
}

// The direction of the line at each point: along the neighbouring points, or the one segment at
// an end or where the line doubles back on itself.
std::vector<Vec3> Directions(std::span<const Vec3> points) {
    std::vector<Vec3> directions(points.size());
    const std::size_t last = points.size() - 1;
    for (std::size_t k = 0; k <= last; ++k) {
        const Vec3 before = points[k > 0 ? k - 1 : k];
        const Vec3 after = points[k < last ? k + 1 : k];
        Vec3 along = after - before;
        if (glm::length(along) < 1e-6f)
            along = k < last ? points[k + 1] - points[k] : points[k] - points[k - 1];
        directions[k] = glm::normalize(along);
    }
    return directions;
}

}  // namespace

Mesh Tube(std::span<const Vec3> points, float radius, int segments) {
    const auto steps = static_cast<std::uint32_t>(segments);
    const std::vector<Vec3> directions = Directions(points);
    Mesh mesh;
    // Each ring's frame is the last one carried onto the new direction, so the tube does not
    // twist as the line bends.
    Vec3 side = Across(directions.front());
    std::vector<Vec3> sides;
    for (std::size_t k = 0; k < points.size(); ++k) {
        const Vec3 carried = side - glm::dot(side, directions[k]) * directions[k];
        side = glm::length(carried) > 1e-4f ? glm::normalize(carried) : Across(directions[k]);
        sides.push_back(side);
        const Vec3 up = glm::cross(directions[k], side);
        for (std::uint32_t i = 0; i < steps; ++i) {
            const float angle =
                2.0f * detail::pi * static_cast<float>(i) / static_cast<float>(steps);
            const Vec3 normal = std::cos(angle) * side + std::sin(angle) * up;
            AddVertex(mesh, points[k] + radius * normal, normal);
        }
    }
    for (std::uint32_t k = 0; k + 1 < points.size(); ++k) {
        for (std::uint32_t i = 0; i < steps; ++i) {
            const std::uint32_t next = (i + 1) % steps;
            const std::uint32_t a = k * steps + i;
            const std::uint32_t b = k * steps + next;
            AddTriangle(mesh, a, b, b + steps);
            AddTriangle(mesh, a, b + steps, a + steps);
        }
    }
    // Flat ends, each a fan round its own centre with the end's own normal.
    for (const bool atEnd : {false, true}) {
        const std::size_t k = atEnd ? points.size() - 1 : 0;
        const Vec3 normal = atEnd ? directions[k] : -directions[k];
        const std::uint32_t centre = AddVertex(mesh, points[k], normal);
        for (std::uint32_t i = 0; i < steps; ++i)
            AddVertex(mesh, mesh.vertices[k * steps + i].position, normal);
        for (std::uint32_t i = 0; i < steps; ++i) {
            const std::uint32_t here = centre + 1 + i;
            const std::uint32_t next = centre + 1 + (i + 1) % steps;
            if (atEnd) {
                AddTriangle(mesh, centre, here, next);
            } else {
                AddTriangle(mesh, centre, next, here);
            }
        }
    }
    return mesh;
}

}  // namespace engine::mesh
