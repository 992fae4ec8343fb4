/*
 * Turns a JSON shape description into a shared mesh. The shape's name selects its kind, which
 * decides the accepted keys and the default values; keys that are present then replace those
 * defaults. The finished shape is checked as a whole before a mesh is requested for it.
 */
#include <vector>

#include "engine/content/FieldReader.h"
#include "engine/mesh/SharedMesh.h"

namespace engine {

namespace {

using mesh::ShapeKind;

// What each shape is made of, besides its "shape".
std::vector<std::string_view> KeysOf(ShapeKind kind) {
    switch (kind) {
        case ShapeKind::Box:
        case ShapeKind::Plane:
        case ShapeKind::Quad:
            return {"shape", "size", "offset"};
        case ShapeKind::RoundedBox:
            return {"shape", "size", "radius", "segments", "offset"};
        case ShapeKind::Sphere:
            return {"shape", "radius", "segments", "offset"};
        case ShapeKind::Capsule:
        case ShapeKind::Cylinder:
        case ShapeKind::Cone:
            return {"shape", "radius", "height", "segments", "axis", "offset"};
        case ShapeKind::Torus:
            return {"shape", "radius", "thickness", "segments", "axis", "offset"};
        case ShapeKind::Tube:
            return {"shape", "points", "radius", "segments"};
    }
    // Reached only for a value that is none of the listed kinds.
    return {};
}

std::string ShapeNames() {
    std::string names;
    // Relies on the kinds being numbered from 0 without gaps and on Tube being the last; a kind
    // placed after it would be left out of the message.
    for (int k = 0; k <= static_cast<int>(ShapeKind::Tube); ++k) {
        if (k > 0) names += ", ";
        names += mesh::NameOf(static_cast<ShapeKind>(k));
    }
    return names;
}

}  // namespace

// {"shape": "roundedBox", "size": [1, 0.5, 1], "radius": 0.1, "segments": 8}; see the README
// for every shape's keys.
std::shared_ptr<const mesh::Mesh> FieldReader::ReadShape(const Json& node, const Pointer& at) {
    constexpr FieldOptions optional{.optional = true};
    RequireObject(node, at);
    std::string name;
    ReadKey(name, node, at, "shape");
    const auto kind = mesh::KindNamed(name);
    if (!kind) Fail(at / "shape", "unknown shape '" + name + "'; the shapes are " + ShapeNames());
    const std::vector<std::string_view> keys = KeysOf(*kind);
    // Checking against the kind's own keys lets the reads below try the same keys for nearly every
    // kind without asking which one it is.
    CheckKeys(node, at, keys, "a " + name);

    mesh::Shape shape = mesh::DefaultShape(*kind);
    const bool flat = *kind == ShapeKind::Plane || *kind == ShapeKind::Quad;
    if (flat) {
        // Flat shapes are authored with two numbers, starting from the default's x and y: [2, 3]
        // becomes (2, 3, 1).
        Vec2 size(shape.size.x, shape.size.y);
        ReadKey(size, node, at, "size", optional);
        shape.size = Vec3(size, 1.0f);
    } else {
        ReadKey(shape.size, node, at, "size", optional);
    }
    ReadKey(shape.radius, node, at, "radius", optional);
    ReadKey(shape.height, node, at, "height", optional);
    ReadKey(shape.thickness, node, at, "thickness", optional);
    ReadKey(shape.segments, node, at, "segments", optional);
    ReadKey(shape.offset, node, at, "offset", optional);
    // "y" assigns nothing below, so it relies on the default shape's axis already standing for y.
    std::string axis = "y";
    if (ReadKey(axis, node, at, "axis", optional)) {
        if (axis == "x") {
            shape.axis = mesh::Axis::X;
        } else if (axis == "z") {
            shape.axis = mesh::Axis::Z;
        } else if (axis != "y") {
            Fail(at / "axis", "an axis is \"x\", \"y\" or \"z\", not \"" + axis + "\"");
        }
    }
    if (const auto points = node.find("points"); points != node.end()) {
        // Checked before reading, so that no file makes a huge tube.
        if (points->is_array() && points->size() > mesh::maxTubePoints)
            Fail(at / "points", "a tube follows at most " + std::to_string(mesh::maxTubePoints) +
                                    " points, not " + std::to_string(points->size()));
        Read(shape.points, *points, at / "points");
    } else if (*kind == ShapeKind::Tube) {
        // A tube's path is the one thing not left to the defaults.
        Fail(at, "missing field 'points'");
    }

    // Run after all the reads, so a rule may compare several fields. The field named by the
    // problem becomes the last step of the location, so a bad "radius" is reported at the shape's
    // /radius.
    if (const auto problem = mesh::FindProblem(shape))
        Fail(at / Pointer("/" + problem->field), problem->message);
    return mesh::SharedMesh(shape);
}

}  // namespace engine
