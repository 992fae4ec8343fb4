#pragma once

#include <span>

#include "engine/mesh/Mesh.h"
#include "engine/mesh/Shape.h"

namespace engine::mesh {

// The mesh of a shape: a triangle list centred on its offset, counter-clockwise front faces
// seen from outside (the right-hand rule gives the outward side), unit normals, no triangle with
// a repeated index. Misuse when `FindProblem` finds one.
Mesh Generate(const Shape& shape);

// Each primitive takes what `Generate` has checked and is centred on the origin. Round shapes are
// built round `axis` (y when not given); a plane faces +y, a quad +z, and both are one-sided.
Mesh Box(Vec3 size);
// `segments`: at least that many steps round each rounded edge (rounded up to an even count).
Mesh RoundedBox(Vec3 size, float radius, int segments);
// `segments` round the equator and half as many from pole to pole.
Mesh Sphere(float radius, int segments);
// `height` is the whole length, caps included.
Mesh Capsule(float radius, float height, int segments, Axis axis);
Mesh Cylinder(float radius, float height, int segments, Axis axis);
// The base at -height/2, the tip at +height/2.
Mesh Cone(float radius, float height, int segments, Axis axis);
// `segments` round the hole and half as many (at least 3) round the tube.
Mesh Torus(float radius, float thickness, int segments, Axis axis);
// `size` is x by z.
Mesh Plane(Vec2 size);
// `size` is x by y.
Mesh Quad(Vec2 size);
// A round tube following `points` (in the renderer's local space), with flat ends.
Mesh Tube(std::span<const Vec3> points, float radius, int segments);

}  // namespace engine::mesh
