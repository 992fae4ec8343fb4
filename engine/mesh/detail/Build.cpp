/*
 * Builds triangle meshes by appending vertices and then triangles that refer to them by index.
 * Revolve sweeps a profile into rows of vertices, one row for each profile point, and joins
 * neighbouring rows. It adds to what the mesh already holds, so several surfaces can share one
 * mesh; Orient turns every vertex present and so belongs after the last of them.
 */
#include "engine/mesh/detail/Build.h"

#include <cmath>

namespace engine::mesh::detail {

std::uint32_t AddVertex(Mesh& mesh, Vec3 position, Vec3 normal) {
    mesh.vertices.push_back({position, normal});
    return static_cast<std::uint32_t>(mesh.vertices.size() - 1);
}

void AddTriangle(Mesh& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

void Orient(Mesh& mesh, Axis axis) {
    const auto turn = [axis](Vec3 v) {
        // The y axis (0, 1, 0) becomes (1, 0, 0) for X and (0, 0, 1) for Z.
        switch (axis) {
            case Axis::X:
                return Vec3(v.y, -v.x, v.z);
            case Axis::Z:
                return Vec3(v.x, -v.z, v.y);
            case Axis::Y:
                break;
        }
        return v;
    };
    for (Vertex& vertex : mesh.vertices) {
        vertex.position = turn(vertex.position);
        vertex.normal = turn(vertex.normal);
    }
}

void Revolve(Mesh& mesh, std::span<const ProfilePoint> profile, int segments) {
    const auto steps = static_cast<std::uint32_t>(segments);
    // Indices count from here: after a bottom cap of 2 points in 24 steps, a cylinder's side
    // starts at 48.
    const std::uint32_t first = static_cast<std::uint32_t>(mesh.vertices.size());
    for (const ProfilePoint& point : profile) {
        // An exact test, so a profile must give its axis points a radius of exactly 0.
        const bool onAxis = point.r == 0.0f;
        for (std::uint32_t i = 0; i < steps; ++i) {
            const float angle = 2.0f * pi * (static_cast<float>(i) + (onAxis ? 0.5f : 0.0f)) /
                                static_cast<float>(steps);
            const float c = std::cos(angle);
            // The minus makes the steps run counter-clockwise seen from +y, which the vertex order
            // of the triangles below relies on.
            const float s = -std::sin(angle);
            AddVertex(mesh, Vec3(point.r * c, point.y, point.r * s),
                      Vec3(point.nr * c, point.ny, point.nr * s));
        }
    }
    // Each pair of neighbouring profile points makes a band of quads; where one end sits on the
    // axis the quad has collapsed to one triangle.
    for (std::uint32_t k = 0; k + 1 < profile.size(); ++k) {
        const bool lowOnAxis = profile[k].r == 0.0f;
        const bool highOnAxis = profile[k + 1].r == 0.0f;
        if (lowOnAxis && highOnAxis) continue;
        for (std::uint32_t i = 0; i < steps; ++i) {
            // The last step wraps to vertex 0 of its row, closing the surface without a second
            // column of vertices.
            const std::uint32_t next = (i + 1) % steps;
            const std::uint32_t a = first + k * steps + i;
            const std::uint32_t b = first + k * steps + next;
            const std::uint32_t c = first + (k + 1) * steps + next;
            const std::uint32_t d = first + (k + 1) * steps + i;
            // An axis point's vertex for this step is the one at `i`.
            if (lowOnAxis) {
                AddTriangle(mesh, a, c, d);
            } else if (highOnAxis) {
                AddTriangle(mesh, a, b, d);
            } else {
                AddTriangle(mesh, a, b, c);
                AddTriangle(mesh, a, c, d);
            }
        }
    }
}

}  // namespace engine::mesh::detail
