#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/mesh/Primitives.h"
#include "engine/mesh/detail/Build.h"

namespace engine::mesh {

namespace {

using detail::AddTriangle;
using detail::AddVertex;

// Where a box's faces are cut, along x, y and z.
using GridLines = std::array<std::vector<float>, 3>;

// One side of a box: a grid at `depth` along `axis` on the `sign` side, over the grid lines of
// the two other axes, each grid point turned into its vertex by `place`. The other axes are
// taken in the order whose cross product points out of the face; `place` also gets that
// outward direction.
template <class Place>
void AddFace(Mesh& mesh, int axis, float sign, float depth, const GridLines& lines, Place place) {
    int u = (axis + 1) % 3;
    int v = (axis + 2) % 3;
    if (sign < 0.0f) std::swap(u, v);
    const std::vector<float>& us = lines[static_cast<std::size_t>(u)];
    const std::vector<float>& vs = lines[static_cast<std::size_t>(v)];
    Vec3 outward(0.0f);
    outward[axis] = sign;
    const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
    for (float vy : vs) {
        for (float ux : us) {
            Vec3 point(0.0f);
            point[axis] = sign * depth;
            point[u] = ux;
            point[v] = vy;
            const Vertex vertex = place(point, outward);
            AddVertex(mesh, vertex.position, vertex.normal);
        }
    }
    const auto columns = static_cast<std::uint32_t>(us.size());
    for (std::uint32_t j = 0; j + 1 < vs.size(); ++j) {
        for (std::uint32_t i = 0; i + 1 < columns; ++i) {
            const std::uint32_t a = first + j * columns + i;
            AddTriangle(mesh, a, a + 1, a + columns + 1);
            AddTriangle(mesh, a, a + columns + 1, a + columns);
        }
    }
}

template <class Place>
void AddSixFaces(Mesh& mesh, Vec3 half, const GridLines& lines, Place place) {
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {1.0f, -1.0f}) AddFace(mesh, axis, sign, half[axis], lines, place);
}

Vertex Flat(Vec3 point, Vec3 outward) {
    return {point, outward};
}

// Grid lines across a rounded side of half extent `half`: the flat middle, and on each rounded
// end `steps` lines that, pushed out onto the rounding, fall at equal angles over the half of the
// edge's quarter circle that this face holds.
std::vector<float> RoundedLines(float half, float radius, int steps) {
    const float flat = half - radius;
    std::vector<float> rising;
    for (int j = 0; j <= steps; ++j) {
        const float angle = detail::pi / 4.0f * static_cast<float>(j) / static_cast<float>(steps);
        rising.push_back(j == steps ? half : flat + radius * std::tan(angle));
    }
    std::vector<float> lines;
    for (auto it = rising.rbegin(); it != rising.rend(); ++it) lines.push_back(-*it);
    // With no flat middle (or one too thin to hold a proper triangle) the two ends meet in one
    // line.
    const std::size_t from = flat > 1e-4f * half ? 0 : 1;
    lines.insert(lines.end(), rising.begin() + static_cast<std::ptrdiff_t>(from), rising.end());
    return lines;
}

}  // namespace

Mesh Box(Vec3 size) {
    const Vec3 half = 0.5f * size;
    const GridLines lines = {{{-half.x, half.x}, {-half.y, half.y}, {-half.z, half.z}}};
    Mesh mesh;
    AddSixFaces(mesh, half, lines, Flat);
    return mesh;
}

Mesh RoundedBox(Vec3 size, float radius, int segments) {
    const Vec3 half = 0.5f * size;
    const int steps = (segments + 1) / 2;
    const GridLines lines = {RoundedLines(half.x, radius, steps),
                             RoundedLines(half.y, radius, steps),
                             RoundedLines(half.z, radius, steps)};
    const Vec3 flat = half - Vec3(radius);
    Mesh mesh;
    // A point of the box's surface moves onto the rounding round the nearest point of the
    // inner box, which leaves the flat parts where they are.
    AddSixFaces(mesh, half, lines, [&](Vec3 point, Vec3) {
        const Vec3 inner = glm::clamp(point, -flat, flat);
        const Vec3 normal = glm::normalize(point - inner);
        return Vertex{inner + radius * normal, normal};
    });
    return mesh;
}

Mesh Plane(Vec2 size) {
    const GridLines lines = {
        {{-0.5f * size.x, 0.5f * size.x}, {}, {-0.5f * size.y, 0.5f * size.y}}};
    Mesh mesh;
    AddFace(mesh, 1, 1.0f, 0.0f, lines, Flat);
    return mesh;
}

Mesh Quad(Vec2 size) {
    const GridLines lines = {
        {{-0.5f * size.x, 0.5f * size.x}, {-0.5f * size.y, 0.5f * size.y}, {}}};
    Mesh mesh;
    AddFace(mesh, 2, 1.0f, 0.0f, lines, Flat);
    return mesh;
}

}  // namespace engine::mesh
