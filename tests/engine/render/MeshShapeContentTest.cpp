/*
 * Authors mesh renderers from short JSON texts and checks the mesh each shape gives, or the one
 * error line a bad shape gives. VerticesOf and ErrorOf wrap a shape's text in a complete renderer
 * description and reduce the outcome to a number or a string, so that the tests can be tables. A
 * separate test compares mesh pointers to show that equal shapes and clones use one mesh.
 */
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/content/ContentError.h"
#include "engine/mesh/Mesh.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Clone.h"
#include "engine/scene/SceneObject.h"
#include "tests/engine/render/RenderHarness.h"

namespace engine {
namespace {

using testing_support::Author;

// Built on first use and kept until the program ends, so the reference stays valid across tests.
// "wool" is the single id the renderer texts here may name.
const std::map<std::string, std::shared_ptr<Material>, std::less<>>& Materials() {
    static const std::map<std::string, std::shared_ptr<Material>, std::less<>> materials = {
        {"wool", std::make_shared<Material>("wool")}};
    return materials;
}

// `mesh` is pasted in as raw JSON. A renderer without a mesh gives 0; a ContentError is not caught
// and fails the calling test.
std::size_t VerticesOf(const std::string& mesh) {
    MeshRenderer renderer;
    Author(renderer, R"({"material": "wool", "mesh": )" + mesh + "}", Materials());
    return renderer.Mesh() ? renderer.Mesh()->vertices.size() : 0;
}

// Gives an empty string when the shape loads. No expected line is empty, so a bad shape that is
// accepted still fails its comparison. Exceptions of other types pass through.
std::string ErrorOf(const std::string& mesh) {
    MeshRenderer renderer;
    try {
        Author(renderer, R"({"material": "wool", "mesh": )" + mesh + "}", Materials());
    } catch (const ContentError& error) {
        return error.what();
    }
    return "";
}

TEST(MeshShapeContentTest, EveryShapeReadsWithItsOwnKeys) {
    // Each shape is paired with its vertex count, such as 24 for a box: six faces with four
    // corners of their own. The round shapes name their segments because the count depends on
    // them, so a new default would not disturb these rows. Other keys may be left out: the cone
    // has no radius or height here, and the quad gives nothing but its shape.
    const std::vector<std::pair<std::string, std::size_t>> shapes = {
        {R"({"shape": "box", "size": [1, 0.5, 1]})", 24},
        {R"({"shape": "roundedBox", "size": [1, 0.5, 1], "radius": 0.1, "segments": 2})", 96},
        {R"({"shape": "sphere", "radius": 0.3, "segments": 8})", 40},
        {R"({"shape": "capsule", "radius": 0.2, "height": 1, "segments": 8, "axis": "x"})", 48},
        {R"({"shape": "cylinder", "radius": 0.2, "height": 1, "segments": 8, "axis": "z"})", 48},
        {R"({"shape": "cone", "segments": 8, "offset": [0, 0.5, 0]})", 32},
        {R"({"shape": "torus", "radius": 0.4, "thickness": 0.05, "segments": 8})", 5 * 8},
        {R"({"shape": "plane", "size": [4, 2]})", 4},
        {R"({"shape": "quad"})", 4},
        {R"({"shape": "tube", "points": [[0, 0, 0], [0, 1, 0]], "radius": 0.02, "segments": 6})",
         2 * 6 + 2 * 7},
    };
    // The shape's text is added to a failure because the rows share this one line.
    for (const auto& [mesh, vertices] : shapes) EXPECT_EQ(VerticesOf(mesh), vertices) << mesh;
}

TEST(MeshShapeContentTest, RenderersNamingOneShapeShareItsMeshAndClonesKeepIt) {
    const std::string ring = R"({"shape": "torus", "radius": 0.4, "thickness": 0.05})";
    testing_support::RenderWorld world;
    SceneObject& root = world.scene.CreateObject("Ring");
    auto& first = root.Add<MeshRenderer>();
    SceneObject& other = world.scene.CreateObject("Other Ring");
    // The other renderer is of the skinned type, so the sharing is shown to reach across both.
    auto& second = other.Add<SkinnedMeshRenderer>();
    Author(first, R"({"material": "wool", "mesh": )" + ring + "}", Materials());
    Author(second, R"({"material": "wool", "mesh": )" + ring + "}", Materials());
    // Two missing meshes would compare equal below, so the first must be known to exist.
    ASSERT_NE(first.Mesh(), nullptr);
    EXPECT_EQ(first.Mesh(), second.Mesh());
    // The pointers are compared, so a clone with an equal mesh of its own would fail.
    EXPECT_EQ(Clone(root, world.scene).Get<MeshRenderer>()->Mesh(), first.Mesh());

    // A renderer without a "mesh" key loads without an error and has no mesh, not a default one.
    MeshRenderer none;
    Author(none, R"({"material": "wool"})", Materials());
    EXPECT_EQ(none.Mesh(), nullptr);
}

TEST(MeshShapeContentTest, ABadShapeIsOneLineAtItsPlace) {
    // Builds "[[0, 0, 0], [0, 1, 0], ...]" with 300 points. They all differ, so the count is the
    // one rule the list breaks, not the one against repeated points.
    const std::string points300 = [] {
        std::string points = "[";
        for (int i = 0; i < 300; ++i)
            points += (i ? ", [0, " : "[0, ") + std::to_string(i) + ", 0]";
        return points + "]";
    }();
    // A line gives the source, the place as a path into the JSON and the reason; /mesh/size/1 is
    // the second number of the size. Some limits depend on other keys: a rounded box with a
    // smallest side of 0.2 allows a radius up to 0.1, so 0.15 fails. Of the two large segment
    // counts, 100000 fits an int and meets the sphere's own limit, while 99999999999 is stopped
    // earlier as out of range.
    const std::vector<std::pair<std::string, std::string>> bad = {
        {R"({"shape": "blob"})",
         "inline: /mesh/shape: unknown shape 'blob'; the shapes are box, roundedBox, sphere, "
         "capsule, cylinder, cone, torus, plane, quad, tube"},
        {R"({"size": [1, 1, 1]})", "inline: /mesh: missing field 'shape'"},
        {R"("box")", "inline: /mesh: expected a JSON object, found \"box\""},
        {R"({"shape": "box", "size": [1, 0, 1]})", "inline: /mesh/size/1: must be above 0, not 0"},
        {R"({"shape": "plane", "size": [1, -2]})", "inline: /mesh/size/1: must be above 0, not -2"},
        {R"({"shape": "box", "radius": 0.1})",
         "inline: /mesh/radius: unknown key; a box has shape, size, offset"},
        {R"({"shape": "sphere", "radius": -0.5})",
         "inline: /mesh/radius: must be above 0, not -0.5"},
        {R"({"shape": "roundedBox", "size": [1, 0.2, 1], "radius": 0.15})",
         "inline: /mesh/radius: must be at most half the smallest side (0.1), not 0.15"},
        {R"({"shape": "sphere", "segments": 100000})",
         "inline: /mesh/segments: a sphere takes 4 to 64 segments, not 100000"},
        {R"({"shape": "cylinder", "segments": 99999999999})",
         "inline: /mesh/segments: 99999999999 is out of range (-2147483648 to 2147483647)"},
        {R"({"shape": "cylinder", "axis": "w"})",
         "inline: /mesh/axis: an axis is \"x\", \"y\" or \"z\", not \"w\""},
        {R"({"shape": "tube"})", "inline: /mesh: missing field 'points'"},
        {R"({"shape": "tube", "points": [[0, 0, 0]]})",
         "inline: /mesh/points: a tube follows 2 to 256 points, not 1"},
        {R"({"shape": "tube", "points": )" + points300 + "}",
         "inline: /mesh/points: a tube follows at most 256 points, not 300"},
        {R"({"shape": "tube", "points": [[0, 0, 0], [1, 0, 0], [1, 0, 0]]})",
         "inline: /mesh/points/2: repeats the point before it"},
        {R"({"shape": "torus", "radius": 0.2, "thickness": 0.3})",
         "inline: /mesh/thickness: must be below the radius (0.2), not 0.3"},
    };
    // The text is cut to 80 characters because the row with 300 points would flood a failure
    // message.
    for (const auto& [mesh, line] : bad) EXPECT_EQ(ErrorOf(mesh), line) << mesh.substr(0, 80);
}

}  // namespace
}  // namespace engine
