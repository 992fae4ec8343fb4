#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector.h"

namespace engine::mesh {

enum class ShapeKind : std::uint8_t {
    Box,
    RoundedBox,
    Sphere,
    Capsule,
    Cylinder,
    Cone,
    Torus,
    Plane,
    Quad,
    Tube,
};

// The axis a round shape is built around (its height, or a torus's hole).
enum class Axis : std::uint8_t { X, Y, Z };

// A primitive shape with its sizes and smoothness, centred on `offset`. It is the key
// under which its generated mesh is shared, so two renderers naming equal shapes draw one mesh.
struct Shape {
    ShapeKind kind = ShapeKind::Box;
    // Box and rounded box: the whole extent on x, y and z. Plane: x and z in `size.x` and
    // `size.y`. Quad: x and y.
    Vec3 size{1.0f};
    // Rounded box: of its edges. Sphere, capsule, cylinder, cone: of the body. Torus: from the
    // centre to the middle of the tube. Tube: of the tube.
    float radius = 0.5f;
    // Capsule (caps included), cylinder, cone: along `axis`.
    float height = 1.0f;
    // Torus: the radius of its tube.
    float thickness = 0.1f;
    // Steps round the shape (round shapes, the tube), or round each rounded edge.
    int segments = 24;
    Axis axis = Axis::Y;
    // Where the shape's centre sits in the renderer's local space: an object whose origin is
    // at its feet or its base still draws round its body. Every shape but the tube, whose
    // points are placed already.
    Vec3 offset{0.0f};
    // Tube: the line it follows.
    std::vector<Vec3> points;
};

// The limits that keep any authored shape's mesh small.
struct SegmentRange {
    int min;
    int max;
};
SegmentRange SegmentLimits(ShapeKind kind);
inline constexpr std::size_t maxTubePoints = 256;
// No size, radius or coordinate goes beyond this, so that no product of them overflows.
inline constexpr float largestLength = 10000.0f;

// What a shape is called in content ("roundedBox"), and back.
std::string_view NameOf(ShapeKind kind);
std::optional<ShapeKind> KindNamed(std::string_view name);
// A description of that kind with its defaults: a unit size, a radius of 0.5 (0.1 round a
// rounded box's edges, 0.05 for a tube), a height of 1, and its own default smoothness.
Shape DefaultShape(ShapeKind kind);

// Why a shape cannot be built: the field at fault ("radius", "points/3") and what is wrong.
struct ShapeProblem {
    std::string field;
    std::string message;
};
std::optional<ShapeProblem> FindProblem(const Shape& shape);

// A strict weak order over every field, for keying shared meshes.
bool operator<(const Shape& a, const Shape& b);

}  // namespace engine::mesh
