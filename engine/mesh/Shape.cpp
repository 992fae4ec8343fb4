/*
 * Holds what sets one shape kind apart from another and uses it to name, default, check and order
 * shape descriptions. Names, segment limits and defaults come from one constant table indexed by
 * the kind's own value. FindProblem checks the segments and the offset first, then fields the kind
 * uses, and reports the first failure as a field path with a message that quotes the limit or
 * value concerned.
 */
#include "engine/mesh/Shape.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>

namespace engine::mesh {

namespace {

struct KindInfo {
    // Read only by KindNamed; Info finds a row by its position instead.
    ShapeKind kind;
    std::string_view name;
    int defaultSegments;
    SegmentRange segments;
    // Kinds built without a radius, such as the plane, carry the same 0.5 that Shape starts with.
    float defaultRadius;
};

// A rounded box steps round each edge; the others round their whole body or along a tube's side.
constexpr std::array<KindInfo, 10> kinds{{
    {ShapeKind::Box, "box", 1, {1, 1}, 0.5f},
    {ShapeKind::RoundedBox, "roundedBox", 4, {2, 16}, 0.1f},
    {ShapeKind::Sphere, "sphere", 24, {4, 64}, 0.5f},
    {ShapeKind::Capsule, "capsule", 24, {4, 64}, 0.5f},
    {ShapeKind::Cylinder, "cylinder", 24, {3, 64}, 0.5f},
    {ShapeKind::Cone, "cone", 24, {3, 64}, 0.5f},
    {ShapeKind::Torus, "torus", 24, {3, 64}, 0.5f},
    {ShapeKind::Plane, "plane", 1, {1, 1}, 0.5f},
    {ShapeKind::Quad, "quad", 1, {1, 1}, 0.5f},
    {ShapeKind::Tube, "tube", 8, {3, 32}, 0.05f},
}};

// The kind's number is the index, so the rows must stand in the order of the enumerators: Torus is
// 6 and has the seventh row. A new kind goes into both at the same place.
const KindInfo& Info(ShapeKind kind) {
    return kinds[static_cast<std::size_t>(kind)];
}

// std::to_string writes six decimals, which are trimmed for messages: 0.500000 becomes 0.5. The
// trimming stops at the point, so 100.000000 becomes "100." and then 100, keeping its own zeros.
std::string Number(float value) {
    std::string text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    return text;
}

std::optional<ShapeProblem> Positive(float value, std::string_view field) {
    // The comparison is negated so that NaN, which compares false with everything, is refused too;
    // `value <= 0.0f` would let it through.
    if (!(value > 0.0f))
        return ShapeProblem{std::string(field), "must be above 0, not " + Number(value)};
    // Infinity passes the check above and is caught here.
    if (value > largestLength)
        return ShapeProblem{std::string(field),
                            "must be at most " + Number(largestLength) + ", not " + Number(value)};
    return std::nullopt;
}

// Checks the first `axes` components: 3 for the boxes, 2 for a plane or quad, whose `size.z` is
// ignored.
std::optional<ShapeProblem> PositiveSize(const Shape& shape, int axes) {
    for (int i = 0; i < axes; ++i)
        if (auto problem = Positive(shape.size[i], "size/" + std::to_string(i))) return problem;
    return std::nullopt;
}

// Coordinates may be zero or negative, so the limit is on their distance from 0. The component's
// index is added to the field: a y too large in the fourth point is reported as "points/3/1".
std::optional<ShapeProblem> Near(Vec3 point, const std::string& field) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(point[i]) > largestLength)
            return ShapeProblem{
                field + "/" + std::to_string(i),
                "must be within " + Number(largestLength) + " of 0, not " + Number(point[i])};
    return std::nullopt;
}

std::optional<ShapeProblem> FindTubeProblem(const Shape& shape) {
    // A line needs two points to have a direction at all.
    if (shape.points.size() < 2 || shape.points.size() > maxTubePoints)
        return ShapeProblem{"points", "a tube follows 2 to " + std::to_string(maxTubePoints) +
                                          " points, not " + std::to_string(shape.points.size())};
    for (std::size_t i = 0; i < shape.points.size(); ++i) {
        const std::string field = "points/" + std::to_string(i);
        if (auto problem = Near(shape.points[i], field)) return problem;
        // A repeat makes a segment of no length, and at an end of the line that leaves no
        // direction to normalize. Only neighbours are compared, so a line may come back to an
        // earlier point.
        if (i > 0 && shape.points[i] == shape.points[i - 1])
            return ShapeProblem{field, "repeats the point before it"};
    }
    return Positive(shape.radius, "radius");
}

}  // namespace

SegmentRange SegmentLimits(ShapeKind kind) {
    return Info(kind).segments;
}

std::string_view NameOf(ShapeKind kind) {
    return Info(kind).name;
}

std::optional<ShapeKind> KindNamed(std::string_view name) {
    // The match is exact, case included: "roundedBox" is found, "roundedbox" is not.
    const auto found = std::find_if(kinds.begin(), kinds.end(),
                                    [&](const KindInfo& info) { return info.name == name; });
    if (found == kinds.end()) return std::nullopt;
    return found->kind;
}

// Fields not set here keep the initializers of Shape. A default tube therefore has no points, and
// FindProblem refuses it until at least two are given.
Shape DefaultShape(ShapeKind kind) {
    Shape shape;
    shape.kind = kind;
    shape.segments = Info(kind).defaultSegments;
    shape.radius = Info(kind).defaultRadius;
    return shape;
}

std::optional<ShapeProblem> FindProblem(const Shape& shape) {
    const SegmentRange range = SegmentLimits(shape.kind);
    if (shape.segments < range.min || shape.segments > range.max)
        return ShapeProblem{"segments", "a " + std::string(NameOf(shape.kind)) + " takes " +
                                            std::to_string(range.min) + " to " +
                                            std::to_string(range.max) + " segments, not " +
                                            std::to_string(shape.segments)};
    if (auto problem = Near(shape.offset, "offset")) return problem;
    switch (shape.kind) {
        case ShapeKind::Box:
            return PositiveSize(shape, 3);
        case ShapeKind::RoundedBox: {
            if (auto problem = PositiveSize(shape, 3)) return problem;
            if (auto problem = Positive(shape.radius, "radius")) return problem;
            // The sides are known to be positive by now. For a box of 2 by 1 by 3 the limit is
            // 0.5, and a radius of exactly 0.5 passes.
            const float most = 0.5f * std::min({shape.size.x, shape.size.y, shape.size.z});
            if (shape.radius > most)
                return ShapeProblem{"radius", "must be at most half the smallest side (" +
                                                  Number(most) + "), not " + Number(shape.radius)};
            return std::nullopt;
        }
        case ShapeKind::Sphere:
            return Positive(shape.radius, "radius");
        case ShapeKind::Capsule:
            if (auto problem = Positive(shape.radius, "radius")) return problem;
            // The caps take one radius at each end, so a radius of 0.5 needs a height of 1 or
            // more. Equality passes and leaves no straight middle.
            if (shape.height < 2.0f * shape.radius)
                return ShapeProblem{"height", "must be at least twice the radius (" +
                                                  Number(2.0f * shape.radius) + "), not " +
                                                  Number(shape.height)};
            return std::nullopt;
        case ShapeKind::Cylinder:
        case ShapeKind::Cone:
            if (auto problem = Positive(shape.radius, "radius")) return problem;
            return Positive(shape.height, "height");
        case ShapeKind::Torus:
            if (auto problem = Positive(shape.radius, "radius")) return problem;
            if (auto problem = Positive(shape.thickness, "thickness")) return problem;
            // Here equality is refused: a tube as thick as the radius would reach the axis and
            // close the hole.
            if (shape.thickness >= shape.radius)
                return ShapeProblem{"thickness", "must be below the radius (" +
                                                     Number(shape.radius) + "), not " +
                                                     Number(shape.thickness)};
            return std::nullopt;
        case ShapeKind::Plane:
        case ShapeKind::Quad:
            return PositiveSize(shape, 2);
        case ShapeKind::Tube:
            return FindTubeProblem(shape);
    }
    return std::nullopt;
}

bool operator<(const Shape& a, const Shape& b) {
    const auto fields = [](const Shape& s) {
        return std::tie(s.kind, s.size.x, s.size.y, s.size.z, s.radius, s.height, s.thickness,
                        s.segments, s.axis, s.offset.x, s.offset.y, s.offset.z);
    };
    // Fields a kind does not use count as well, so two boxes that differ only in `radius` are
    // separate keys.
    if (fields(a) != fields(b)) return fields(a) < fields(b);
    // Reached only when the other fields are equal. A list that is the beginning of a longer one
    // sorts before it.
    return std::lexicographical_compare(
        a.points.begin(), a.points.end(), b.points.begin(), b.points.end(),
        [](Vec3 p, Vec3 q) { return std::tie(p.x, p.y, p.z) < std::tie(q.x, q.y, q.z); });
}

}  // namespace engine::mesh
