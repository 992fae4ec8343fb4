#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/mesh/Primitives.h"
#include "engine/mesh/detail/Build.h"

namespace engine::mesh {

namespace {

using detail::pi;
using detail::ProfilePoint;

// A quarter or half of a circle of `radius` round (0, `centreY`), from `from` to `to` (angles
// up from the outward horizontal), in `steps`; points on the axis land exactly on it.
void AddArc(std::vector<ProfilePoint>& profile, float radius, float centreY, float from, float to,
            int steps) {
    for (int k = 0; k <= steps; ++k) {
        const float angle = from + (to - from) * static_cast<float>(k) / static_cast<float>(steps);
        const bool onAxis = std::abs(std::abs(angle) - pi / 2.0f) < 1e-6f;
        const float c = onAxis ? 0.0f : std::cos(angle);
        const float s = std::sin(angle);
        profile.push_back({radius * c, centreY + radius * s, c, s});
    }
}

// A flat disc facing down (`up` false) or up, listed so it runs counter-clockwise.
std::vector<ProfilePoint> Cap(float radius, float y, bool up) {
    if (up) return {{radius, y, 0.0f, 1.0f}, {0.0f, y, 0.0f, 1.0f}};
    return {{0.0f, y, 0.0f, -1.0f}, {radius, y, 0.0f, -1.0f}};
}

}  // namespace

Mesh Sphere(float radius, int segments) {
    std::vector<ProfilePoint> profile;
    AddArc(profile, radius, 0.0f, -pi / 2.0f, pi / 2.0f, std::max(2, segments / 2));
    Mesh mesh;
    detail::Revolve(mesh, profile, segments);
    return mesh;
}

Mesh Capsule(float radius, float height, int segments, Axis axis) {
    const int steps = std::max(1, segments / 4);
    const float centre = 0.5f * height - radius;
    std::vector<ProfilePoint> profile;
    AddArc(profile, radius, -centre, -pi / 2.0f, 0.0f, steps);
    // Without a straight middle (or one too short for a proper triangle) the two halves share
    // their equator.
    if (centre <= 1e-4f * radius) profile.pop_back();
    AddArc(profile, radius, centre, 0.0f, pi / 2.0f, steps);
    Mesh mesh;
    detail::Revolve(mesh, profile, segments);
    detail::Orient(mesh, axis);
    return mesh;
}

Mesh Cylinder(float radius, float height, int segments, Axis axis) {
    const float half = 0.5f * height;
    const ProfilePoint side[] = {{radius, -half, 1.0f, 0.0f}, {radius, half, 1.0f, 0.0f}};
    Mesh mesh;
    detail::Revolve(mesh, Cap(radius, -half, false), segments);
    detail::Revolve(mesh, side, segments);
    detail::Revolve(mesh, Cap(radius, half, true), segments);
    detail::Orient(mesh, axis);
    return mesh;
}

Mesh Cone(float radius, float height, int segments, Axis axis) {
    const float half = 0.5f * height;
    const float slant = std::sqrt(height * height + radius * radius);
    const float nr = height / slant;
    const float ny = radius / slant;
    const ProfilePoint side[] = {{radius, -half, nr, ny}, {0.0f, half, nr, ny}};
    Mesh mesh;
    detail::Revolve(mesh, Cap(radius, -half, false), segments);
    detail::Revolve(mesh, side, segments);
    detail::Orient(mesh, axis);
    return mesh;
}

Mesh Torus(float radius, float thickness, int segments, Axis axis) {
    const int sides = std::max(3, segments / 2);
    std::vector<ProfilePoint> profile;
    // Round the tube's cross-section once, ending where it began.
    for (int k = 0; k <= sides; ++k) {
        const float angle = 2.0f * pi * static_cast<float>(k % sides) / static_cast<float>(sides);
        const float c = std::cos(angle);
        const float s = std::sin(angle);
        profile.push_back({radius + thickness * c, thickness * s, c, s});
    }
    Mesh mesh;
    detail::Revolve(mesh, profile, segments);
    detail::Orient(mesh, axis);
    return mesh;
}

}  // namespace engine::mesh
