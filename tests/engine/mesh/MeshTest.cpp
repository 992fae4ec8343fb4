/*
 * Checks generated meshes against counts, bounds and volumes worked out by hand, and checks that
 * shapes which can't be built are refused. Cases() lists one row per shape; two parameterized
 * tests run Generate on each row, one for counts and bounds, the other for winding, normals and
 * volume. The shape tests tie FindProblem to Generate, which must throw for every bad shape
 * listed. The last test checks that SharedMesh gives equal shapes the same mesh.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/mesh/Primitives.h"
#include "engine/mesh/SharedMesh.h"
#include "engine/scene/Misuse.h"

namespace engine::mesh {
namespace {

constexpr float pi = 3.14159265f;

// Starts from the default shape of the kind and applies the setters from left to right, so a row
// names only the fields that differ from the defaults.
Shape Described(ShapeKind kind, auto&&... set) {
    Shape shape = DefaultShape(kind);
    (set(shape), ...);
    return shape;
}

struct Case {
    std::string name;
    Shape shape;
    std::size_t vertices;
    std::size_t indices;
    Vec3 low;
    Vec3 high;
    // The true volume for a closed shape, and how far below it, as a fraction, the facets may
    // cut; 0 for an open shape.
    float volume;
    // A fraction of the volume: 0.35 lets the coarse eight-step sphere fall up to 35% short, while
    // flat-sided boxes get only rounding error.
    float tolerance;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

std::vector<Case> Cases() {
    // Each helper returns a setter that Described calls later. The inner lambda captures by value
    // because the helper's own parameter is gone by then.
    const auto size = [](Vec3 s) { return [s](Shape& shape) { shape.size = s; }; };
    const auto radius = [](float r) { return [r](Shape& shape) { shape.radius = r; }; };
    const auto height = [](float h) { return [h](Shape& shape) { shape.height = h; }; };
    const auto segments = [](int n) { return [n](Shape& shape) { shape.segments = n; }; };
    const auto axis = [](Axis a) { return [a](Shape& shape) { shape.axis = a; }; };
    const auto points = [](std::vector<Vec3> p) { return [p](Shape& shape) { shape.points = p; }; };
    const auto thickness = [](float t) { return [t](Shape& shape) { shape.thickness = t; }; };
    const auto offset = [](Vec3 o) { return [o](Shape& shape) { shape.offset = o; }; };
    // The volume of a ball of radius 1. Rows scale it by the radius cubed, so a radius of 0.5
    // gives ball / 8.
    const float ball = 4.0f / 3.0f * pi;
    // A box has 24 vertices, not 8, because each face keeps its own four corners to have its own
    // normals. RoundedBox has 3 x 3 squares on each of 6 faces, 54 squares of 6 indices, so 324.
    // In the sphere and capsule rows each band between rings has two triangles a step, except that
    // the two at the poles have one: (4 * 2 - 2) * 8 * 3 = 144 for Sphere. Tube has 3 * 4 + 2 * 5
    // = 22 vertices, and 48 side plus 24 end indices make 72.
    return {
        {"Box",
         Described(ShapeKind::Box, size({1, 2, 3})),
         24,
         36,
         {-0.5f, -1, -1.5f},
         {0.5f, 1, 1.5f},
         6.0f,
         1e-5f},
        // Corner steps of 1 a face side: four grid lines an axis, 16 points a face.
        {"RoundedBox",
         Described(ShapeKind::RoundedBox, size({2, 1, 1}), radius(0.25f), segments(2)),
         96,
         324,
         {-1, -0.5f, -0.5f},
         {1, 0.5f, 0.5f},
         // The inner box, its faces pushed out, its edges and corners rounded.
         0.375f + 0.5f * 1.75f + pi * 0.0625f * 2.5f + ball * 0.015625f,
         0.05f},
        // A radius of half the smallest side leaves that side no flat middle.
        {"RoundedBoxAllRound",
         Described(ShapeKind::RoundedBox, size({1, 1, 1}), radius(0.5f), segments(16)),
         6 * 17 * 17,
         6 * 16 * 16 * 6,
         {-0.5f, -0.5f, -0.5f},
         {0.5f, 0.5f, 0.5f},
         ball / 8.0f,
         0.01f},
        // Eight steps round, four from pole to pole: five rings of eight, poles as fans.
        {"Sphere",
         Described(ShapeKind::Sphere, radius(1), segments(8)),
         40,
         144,
         {-1, -1, -1},
         {1, 1, 1},
         ball,
         0.35f},
        {"SmoothSphere",
         Described(ShapeKind::Sphere, radius(0.5f), segments(64)),
         33 * 64,
         (32 * 2 - 2) * 64 * 3,
         {-0.5f, -0.5f, -0.5f},
         {0.5f, 0.5f, 0.5f},
         ball / 8.0f,
         0.01f},
        {"Capsule",
         Described(ShapeKind::Capsule, radius(0.5f), height(2), segments(32)),
         18 * 32,
         (17 * 2 - 2) * 32 * 3,
         {-0.5f, -1, -0.5f},
         {0.5f, 1, 0.5f},
         pi * 0.25f + ball * 0.125f,
         0.02f},
        // With no straight middle a capsule is a sphere.
        {"CapsuleAllCaps",
         Described(ShapeKind::Capsule, radius(0.5f), height(1), segments(16)),
         9 * 16,
         (8 * 2 - 2) * 16 * 3,
         {-0.5f, -0.5f, -0.5f},
         {0.5f, 0.5f, 0.5f},
         ball * 0.125f,
         0.08f},
        {"CylinderAlongZ",
         Described(ShapeKind::Cylinder, radius(1), height(2), segments(8), axis(Axis::Z)),
         48,
         96,
         {-1, -1, -1},
         {1, 1, 1},
         pi * 2.0f,
         0.1f},
        {"ConeAlongX",
         Described(ShapeKind::Cone, radius(1), height(3), segments(64), axis(Axis::X)),
         4 * 64,
         2 * 64 * 3,
         {-1.5f, -1, -1},
         {1.5f, 1, 1},
         pi,
         0.01f},
        {"Torus",
         Described(ShapeKind::Torus, radius(1), thickness(0.25f), segments(48)),
         25 * 48,
         24 * 48 * 6,
         {-1.25f, -0.25f, -1.25f},
         {1.25f, 0.25f, 1.25f},
         2.0f * pi * pi * 0.0625f,
         0.02f},
        {"Plane",
         Described(ShapeKind::Plane, size({2, 3, 1})),
         4,
         6,
         {-1, 0, -1.5f},
         {1, 0, 1.5f},
         0,
         0},
        // Standing on its base; moving a shape keeps its volume.
        {"BoxOnTheFloor",
         Described(ShapeKind::Box, offset({0, 0.5f, 0})),
         24,
         36,
         {-0.5f, 0, -0.5f},
         {0.5f, 1, 0.5f},
         1.0f,
         1e-5f},
        {"Quad",
         Described(ShapeKind::Quad, size({2, 3, 1})),
         4,
         6,
         {-1, -1.5f, 0},
         {1, 1.5f, 0},
         0,
         0},
        // Three rings of four; each flat end a centre and four rim points.
        {"Tube",
         Described(ShapeKind::Tube, radius(0.5f), segments(4),
                   points({{0, 0, 0}, {0, 2, 0}, {0, 4, 0}})),
         // A square cross-section of diagonal 1.
         22,
         72,
         {-0.5f, 0, -0.5f},
         {0.5f, 4, 0.5f},
         2.0f,
         1e-4f},
    };
}

class MeshShapeTest : public ::testing::TestWithParam<Case> {};

TEST_P(MeshShapeTest, HasItsCountsAndBounds) {
    const Case& c = GetParam();
    const Mesh mesh = Generate(c.shape);
    EXPECT_EQ(mesh.vertices.size(), c.vertices);
    EXPECT_EQ(mesh.indices.size(), c.indices);
    // Starting from opposite infinities lets the first vertex set both bounds. A mesh without
    // vertices would leave them infinite and fail the comparisons below.
    Vec3 low(INFINITY);
    Vec3 high(-INFINITY);
    for (const Vertex& vertex : mesh.vertices) {
        low = glm::min(low, vertex.position);
        high = glm::max(high, vertex.position);
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(low[i], c.low[i], 1e-5f) << "axis " << i;
        EXPECT_NEAR(high[i], c.high[i], 1e-5f) << "axis " << i;
    }
}

// Every triangle is proper and wound so that its own normal agrees with its vertices' normals,
// which all have unit length; a closed shape's windings then enclose its volume positively
// (facing inward would make it negative).
TEST_P(MeshShapeTest, FacesOutwardWithUnitNormals) {
    const Case& c = GetParam();
    const Mesh mesh = Generate(c.shape);
    // The loop reads three indices at a time, so a count that is not a multiple of three would
    // make it read past the end.
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    for (const Vertex& vertex : mesh.vertices) ASSERT_NEAR(glm::length(vertex.normal), 1.0f, 1e-5f);
    float volume = 0.0f;
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
        const std::uint32_t ia = mesh.indices[t], ib = mesh.indices[t + 1],
                            ic = mesh.indices[t + 2];
        // Must come before the vertices are looked up, since an index out of range would read
        // outside the array.
        ASSERT_LT(std::max({ia, ib, ic}), mesh.vertices.size()) << "triangle " << t / 3;
        ASSERT_TRUE(ia != ib && ib != ic && ia != ic) << "triangle " << t / 3;
        const Vertex& a = mesh.vertices[ia];
        const Vertex& b = mesh.vertices[ib];
        const Vertex& v = mesh.vertices[ic];
        const Vec3 face = glm::cross(b.position - a.position, v.position - a.position);
        // Must come before the normalize below, which would divide by zero for a triangle with no
        // area.
        ASSERT_GT(glm::length(face), 1e-9f) << "triangle " << t / 3 << " has no area";
        const Vec3 normals = a.normal + b.normal + v.normal;
        // 0.2 allows about 78 degrees between the face and its averaged vertex normals, enough for
        // coarse facets on a curved shape, while a reversed triangle gives a negative value.
        ASSERT_GT(glm::dot(glm::normalize(face), glm::normalize(normals)), 0.2f)
            << "triangle " << t / 3 << " faces away from its normals";
        // Adds the signed volume of the tetrahedron between the origin and this triangle. Over a
        // closed surface the parts outside the shape cancel, so the sum does not depend on where
        // the shape stands, as BoxOnTheFloor shows.
        volume += glm::dot(a.position, glm::cross(b.position, v.position)) / 6.0f;
    }
    // Flat facets cut inside a curved surface, so the mesh may fall short of the true volume by
    // the tolerance but may exceed it only by rounding. Open shapes have volume 0 and skip this
    // check.
    if (c.volume > 0.0f) {
        EXPECT_LE(volume, c.volume * 1.0001f);
        EXPECT_GE(volume, c.volume * (1.0f - c.tolerance));
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, MeshShapeTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

// The path turns by a right angle at three points, each time in a different plane. Every ring
// vertex must still be 0.1 from its path point, so a ring may not be stretched or flattened at a
// bend.
TEST(MeshShapeTest, TubeKeepsItsRadiusRoundABend) {
    Shape shape = DefaultShape(ShapeKind::Tube);
    shape.radius = 0.1f;
    shape.points = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {0, 1, 1}};
    const Mesh mesh = Generate(shape);
    const auto steps = static_cast<std::size_t>(shape.segments);
    // Relies on the vertex order: one ring of `segments` vertices per path point, in path order
    // from index 0. Ring 2 starts at 2 * steps, and the vertices of the flat ends must come after
    // all the rings.
    for (std::size_t k = 0; k < shape.points.size(); ++k)
        for (std::size_t i = 0; i < steps; ++i)
            EXPECT_NEAR(glm::distance(mesh.vertices[k * steps + i].position, shape.points[k]), 0.1f,
                        1e-5f);
}

struct BadShape {
    std::string name;
    Shape shape;
    // The path of the field at fault, with indices from 0: "size/1" is size.y, and "points/1/1" is
    // the y of the second point.
    std::string field;
};

TEST(ShapeTest, FindsWhatCannotBeBuilt) {
    const auto with = [](ShapeKind kind, auto set) {
        Shape shape = DefaultShape(kind);
        set(shape);
        return shape;
    };
    // Each row spoils a default shape in one way. The tube that is too long is filled with
    // identical points, yet the expected field is "points" and not "points/1", so the count has to
    // be checked before the points themselves. 3e38f is still a finite float, so a check for
    // infinity alone would not catch that row.
    const std::vector<BadShape> bad = {
        {"flat box", with(ShapeKind::Box, [](Shape& s) { s.size.y = 0; }), "size/1"},
        {"inside-out plane", with(ShapeKind::Plane, [](Shape& s) { s.size.x = -1; }), "size/0"},
        {"corner too round", with(ShapeKind::RoundedBox, [](Shape& s) { s.radius = 0.6f; }),
         "radius"},
        {"no sphere", with(ShapeKind::Sphere, [](Shape& s) { s.radius = 0; }), "radius"},
        {"capsule shorter than its caps",
         with(ShapeKind::Capsule, [](Shape& s) { s.height = 0.9f; }), "height"},
        {"flat cone", with(ShapeKind::Cone, [](Shape& s) { s.height = 0; }), "height"},
        {"torus without a hole", with(ShapeKind::Torus, [](Shape& s) { s.thickness = 0.5f; }),
         "thickness"},
        {"too few segments", with(ShapeKind::Cylinder, [](Shape& s) { s.segments = 2; }),
         "segments"},
        {"too many segments", with(ShapeKind::Sphere, [](Shape& s) { s.segments = 1 << 20; }),
         "segments"},
        {"tube of one point",
         with(ShapeKind::Tube,
              [](Shape& s) {
                  s.points = {{0, 0, 0}};
              }),
         "points"},
        {"tube too long",
         with(ShapeKind::Tube, [](Shape& s) { s.points.resize(maxTubePoints + 1); }), "points"},
        {"absurd sphere", with(ShapeKind::Sphere, [](Shape& s) { s.radius = 1e30f; }), "radius"},
        {"far away", with(ShapeKind::Quad, [](Shape& s) { s.offset.z = -2e4f; }), "offset/2"},
        {"tube out of reach",
         with(ShapeKind::Tube,
              [](Shape& s) {
                  s.points = {{0, 0, 0}, {0, 3e38f, 0}};
              }),
         "points/1/1"},
        {"tube standing still",
         with(ShapeKind::Tube,
              [](Shape& s) {
                  s.points = {{0, 0, 0}, {0, 1, 0}, {0, 1, 0}};
              }),
         "points/2"},
    };
    for (const BadShape& row : bad) {
        const auto problem = FindProblem(row.shape);
        // An assert, because the next line reads through the optional.
        ASSERT_TRUE(problem) << row.name;
        EXPECT_EQ(problem->field, row.field) << row.name << ": " << problem->message;
        // Generate must refuse whatever FindProblem reports, so a caller that skips the check gets
        // an exception and not a broken mesh.
        EXPECT_THROW(Generate(row.shape), Misuse) << row.name;
    }
    EXPECT_EQ(FindProblem(DefaultShape(ShapeKind::RoundedBox)), std::nullopt);
}

TEST(ShapeTest, NamesRoundTrip) {
    // Counts through the enumerators by value, which needs them to be contiguous from 0 with Tube
    // last. A kind added after Tube is not covered until this bound changes.
    for (int k = 0; k <= static_cast<int>(ShapeKind::Tube); ++k) {
        const auto kind = static_cast<ShapeKind>(k);
        EXPECT_EQ(KindNamed(NameOf(kind)), kind);
        // Every default description builds.
        if (kind != ShapeKind::Tube) {
            EXPECT_EQ(FindProblem(DefaultShape(kind)), std::nullopt);
        }
    }
    // Names are matched exactly: "Box" with a capital finds nothing, although the Box kind has a
    // name.
    EXPECT_EQ(KindNamed("Box"), std::nullopt);
}

// Compares what SharedMesh returns, not the vertices, so a second mesh with equal contents would
// fail. A change to one field, or to one coordinate of one tube point, has to give another mesh,
// so the lookup must take the contents of `points` into account.
TEST(SharedMeshTest, EqualShapesShareOneMesh) {
    Shape ring = DefaultShape(ShapeKind::Torus);
    const auto first = SharedMesh(ring);
    EXPECT_EQ(SharedMesh(ring), first);
    ring.segments += 1;
    EXPECT_NE(SharedMesh(ring), first);
    Shape rope = DefaultShape(ShapeKind::Tube);
    rope.points = {{0, 0, 0}, {0, 1, 0}};
    Shape other = rope;
    other.points[1].y = 2;
    EXPECT_NE(SharedMesh(rope), SharedMesh(other));
    EXPECT_EQ(SharedMesh(rope), SharedMesh(rope));
}

}  // namespace
}  // namespace engine::mesh
