/*
 * Turns a shape description into its finished mesh: the description is checked, the primitive for
 * its kind builds the geometry, and the offset is then added to the vertices. A shape with a
 * problem ends in a thrown Misuse before anything is built.
 */
#include "engine/mesh/Primitives.h"
#include "engine/scene/Misuse.h"

namespace engine::mesh {

namespace {

Mesh Centred(const Shape& shape) {
    switch (shape.kind) {
        case ShapeKind::Box:
            return Box(shape.size);
        case ShapeKind::RoundedBox:
            return RoundedBox(shape.size, shape.radius, shape.segments);
        case ShapeKind::Sphere:
            return Sphere(shape.radius, shape.segments);
        case ShapeKind::Capsule:
            return Capsule(shape.radius, shape.height, shape.segments, shape.axis);
        case ShapeKind::Cylinder:
            return Cylinder(shape.radius, shape.height, shape.segments, shape.axis);
        case ShapeKind::Cone:
            return Cone(shape.radius, shape.height, shape.segments, shape.axis);
        case ShapeKind::Torus:
            return Torus(shape.radius, shape.thickness, shape.segments, shape.axis);
        case ShapeKind::Plane:
            return Plane(Vec2(shape.size.x, shape.size.y));
        case ShapeKind::Quad:
            return Quad(Vec2(shape.size.x, shape.size.y));
        case ShapeKind::Tube:
            return Tube(shape.points, shape.radius, shape.segments);
    }
    // Each kind returns above, so only a value outside the enumeration would get here.
    return {};
}

}  // namespace

Mesh Generate(const Shape& shape) {
    // Round primitives cast the segment count to unsigned and divide by it, so zero or a negative
    // count has to stop here.
    if (const auto problem = FindProblem(shape))
        throw Misuse("cannot build a " + std::string(NameOf(shape.kind)) + ": " + problem->field +
                     " " + problem->message);
    Mesh mesh = Centred(shape);
    // A shift changes no direction, so the normals stay as they are.
    for (Vertex& vertex : mesh.vertices) vertex.position += shape.offset;
    return mesh;
}

}  // namespace engine::mesh
