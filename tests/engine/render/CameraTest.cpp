/*
 * Checks a camera's projection matrices, the way back from screen or viewport points to the world,
 * and the choice of the main camera. Nearly all the geometry uses one camera at (1, 2, 10) on a
 * 1080 x 1920 screen, so expected points can be worked out by hand from the half height and half
 * width of the view at a distance. The camera reads the screen size from the world at the time of
 * a call, and tests change that size directly. Further tests feed it values that give no usable
 * projection and expect the last good one, or the identity if there was none.
 */
#include "engine/render/Camera.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include <glm/vec4.hpp>

#include "engine/math/Rotation.h"
#include "engine/scene/SceneObject.h"
#include "tests/engine/render/RenderHarness.h"

namespace engine {
namespace {

using testing_support::Author;
using testing_support::CapturedErrors;
using testing_support::RenderWorld;

// Compares by distance with an absolute tolerance. A NaN in either point makes the comparison
// false, so it fails the match.
MATCHER_P(Near, expected, "") {
    return Distance(arg, expected) < 1e-4f;
}

// Goes through all 16 elements, because a single NaN or infinity spoils every point whose result
// uses it.
bool AllFinite(const Mat4& m) {
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            if (!std::isfinite(At(m, row, column))) return false;
    return true;
}

// Where a view-space point lands in normalised device coordinates.
Vec3 Project(const Mat4& projection, Vec3 view) {
    const glm::vec4 clip = projection * glm::vec4(view, 1.0f);
    // For a perspective projection w is the distance in front of the camera, and for an
    // orthographic one it is 1. The point must not lie in the camera's own plane under
    // perspective, where w is 0.
    return Vec3(clip) / clip.w;
}

// Lets a matrix be written row by row as on paper, while GLM stores columns. Elements that are not
// given stay 0. At most four rows of four values may be passed.
Mat4 FromRows(std::initializer_list<std::initializer_list<float>> rows) {
    Mat4 m(0.0f);
    int row = 0;
    for (const auto& values : rows) {
        int column = 0;
        for (float value : values) SetAt(m, row, column++, value);
        ++row;
    }
    return m;
}

class CameraTest : public ::testing::Test {
protected:
    // A camera at (1, 2, 10) on a 1080 x 1920 screen (aspect 0.5625).
    Camera& MakeCamera(Vec3 euler = Vec3(0.0f)) {
        SceneObject& object = world.scene.CreateObject("Camera");
        // The expected points below have this position worked into their numbers, so moving the
        // camera changes them all.
        object.Transform().SetPosition(Vec3(1, 2, 10));
        object.Transform().SetEuler(euler);
        return object.Add<Camera>();
    }

    RenderWorld world;
};

TEST_F(CameraTest, TheOwnPerspectiveMapsTheFrustumOntoClipSpace) {
    Camera& camera = MakeCamera();
    camera.SetFieldOfView(60.0f);
    camera.SetNearClipPlane(0.5f);
    camera.SetFarClipPlane(50.0f);
    const Mat4 projection = camera.OwnProjection();
    // Half the height of the view at the near plane: the near distance times the tangent of half
    // the 60 degree angle. The half width follows from the aspect.
    const float top = 0.5f * std::tan(glm::radians(30.0f));
    const float right = top * 1080.0f / 1920.0f;

    EXPECT_THAT(Project(projection, Vec3(0, 0, -0.5f)), Near(Vec3(0, 0, -1)));
    EXPECT_THAT(Project(projection, Vec3(0, 0, -50)), Near(Vec3(0, 0, 1)));
    EXPECT_THAT(Project(projection, Vec3(right, top, -0.5f)), Near(Vec3(1, 1, -1)));
    // The far plane is 100 times as distant as the near one (50 against 0.5), so its corner is the
    // near corner scaled by 100. Depth runs from -1 at the near plane to 1 at the far one.
    EXPECT_THAT(Project(projection, Vec3(-right * 100, -top * 100, -50)), Near(Vec3(-1, -1, 1)));
    EXPECT_EQ(At(projection, 3, 2), -1.0f) << "column vectors: w takes -z";
}

TEST_F(CameraTest, TheOwnOrthographicProjectionHasHalfTheHeightAsItsSize) {
    Camera& camera = MakeCamera();
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(3.0f);
    // An orthographic view may start behind the camera. With a near value of -1 the near plane is
    // at view z = 1, which is the point that maps to depth -1 below.
    camera.SetNearClipPlane(-1.0f);
    camera.SetFarClipPlane(20.0f);
    const Mat4 projection = camera.ProjectionMatrix();

    EXPECT_THAT(Project(projection, Vec3(0, 3, 1)), Near(Vec3(0, 1, -1)));
    // The half width is 3 * 0.5625 = 1.6875, and it is the same at the far plane as at the near
    // one.
    EXPECT_THAT(Project(projection, Vec3(3 * 0.5625f, -3, -20)), Near(Vec3(1, -1, 1)));
}

TEST_F(CameraTest, TheAspectFollowsTheScreen) {
    Camera& camera = MakeCamera();
    // No field of view is set here, so the expected points rely on a new camera having 60 degrees.
    const float tan30 = std::tan(glm::radians(30.0f));
    EXPECT_FLOAT_EQ(camera.Aspect(), 0.5625f);
    EXPECT_THAT(camera.ScreenToWorld(Vec3(0, 0, 4)),
                Near(Vec3(1 - 4 * tan30 * 0.5625f, 2 - 4 * tan30, 6)));

    // Changed after the camera has already been used, so an aspect remembered from the first call
    // would fail here. The half height at distance 4 stays the same and only the width grows.
    world.screen = {1920, 1080};
    EXPECT_FLOAT_EQ(camera.Aspect(), 16.0f / 9.0f);
    EXPECT_THAT(camera.ScreenToWorld(Vec3(0, 0, 4)),
                Near(Vec3(1 - 4 * tan30 * 16 / 9, 2 - 4 * tan30, 6)));
}

// (x, y) in pixels and z, through the own projection of a camera at (1, 2, 10).
struct ScreenPoint {
    // Becomes part of the test's name, so it must be unique in the table and hold only characters
    // GoogleTest accepts there.
    const char* name;
    Vec3 euler;
    bool orthographic;
    Vec3 screen;
    Vec3 world;
};

class ScreenToWorldTest : public CameraTest, public ::testing::WithParamInterface<ScreenPoint> {};

TEST_P(ScreenToWorldTest, PixelsFromTheBottomLeftLandAtTheirDistanceInFront) {
    const ScreenPoint& row = GetParam();
    Camera& camera = MakeCamera(row.euler);
    // At 90 degrees the tangent of the half angle is 1, so the half height equals the distance.
    // For BottomLeft at distance 4 that is 4 high and 4 * 0.5625 = 2.25 wide, which gives (1 -
    // 2.25, 2 - 4, 10 - 4) = (-1.25, -2, 6).
    camera.SetFieldOfView(90.0f);
    camera.SetOrthographic(row.orthographic);
    camera.SetOrthographicSize(3.0f);
    EXPECT_THAT(camera.ScreenToWorld(row.screen), Near(row.world));
    // Viewport coordinates are pixels divided by the screen size, so both calls must give the same
    // point.
    EXPECT_THAT(
        camera.ViewportToWorld(Vec3(row.screen.x / 1080, row.screen.y / 1920, row.screen.z)),
        Near(row.world));
}

// Perspective at 90 degrees: at distance 4 the view is 8 high and 4.5 wide. Orthographic of
// size 3: 6 high and 3.375 wide at any distance. Turned 90 degrees about y, the camera looks
// along -x and its right is -z.
INSTANTIATE_TEST_SUITE_P(
    OwnProjection, ScreenToWorldTest,
    ::testing::Values(
        ScreenPoint{"BottomLeft", Vec3(0), false, Vec3(0, 0, 4), Vec3(-1.25f, -2, 6)},
        ScreenPoint{"TopRight", Vec3(0), false, Vec3(1080, 1920, 4), Vec3(3.25f, 6, 6)},
        ScreenPoint{"Centre", Vec3(0), false, Vec3(540, 960, 4), Vec3(1, 2, 6)},
        ScreenPoint{"TurnedBottomLeft", Vec3(0, 90, 0), false, Vec3(0, 0, 4), Vec3(-3, -2, 12.25f)},
        ScreenPoint{"OrthographicBottomLeft", Vec3(0), true, Vec3(0, 0, 7), Vec3(-0.6875f, -1, 3)},
        ScreenPoint{"OrthographicTurnedTopRight", Vec3(0, 90, 0), true, Vec3(1080, 1920, 2),
                    Vec3(-1, 5, 8.3125f)}),
    [](const ::testing::TestParamInfo<ScreenPoint>& info) { return std::string(info.param.name); });

TEST_F(CameraTest, ACustomProjectionIsUsedUntilItIsReset) {
    Camera& camera = MakeCamera();
    camera.SetFieldOfView(90.0f);
    const float near = 0.3f;
    const float far = 100.0f;
    // A square 90 degree view, and a fixed view 4 wide and 8 high.
    const Mat4 square =
        FromRows({{1, 0, 0, 0},
                  {0, 1, 0, 0},
                  {0, 0, (far + near) / (near - far), 2 * far * near / (near - far)},
                  {0, 0, -1, 0}});
    // The last row keeps w at 1, so the half width of 2 and half height of 4 hold at any distance.
    // The bottom left is therefore (1 - 2, 2 - 4) at distance 5, and the top right (1 + 2, 2 + 4)
    // at distance 50.
    const Mat4 fixed = FromRows({{0.5f, 0, 0, 0},
                                 {0, 0.25f, 0, 0},
                                 {0, 0, -2 / (far - near), -(far + near) / (far - near)},
                                 {0, 0, 0, 1}});

    camera.SetCustomProjection(square);
    EXPECT_TRUE(camera.HasCustomProjection());
    EXPECT_EQ(camera.ProjectionMatrix(), square);
    // The square view is 4 to each side at distance 4, giving 1 - 4 = -3. The screen's aspect
    // plays no part while a custom matrix is set.
    EXPECT_THAT(camera.ScreenToWorld(Vec3(0, 0, 4)), Near(Vec3(-3, -2, 6)));
    EXPECT_THAT(camera.ViewportToWorld(Vec3(1, 0.5f, 2)), Near(Vec3(3, 2, 8)));

    camera.SetCustomProjection(fixed);
    EXPECT_THAT(camera.ScreenToWorld(Vec3(0, 0, 5)), Near(Vec3(-1, -2, 5)));
    EXPECT_THAT(camera.ScreenToWorld(Vec3(1080, 1920, 50)), Near(Vec3(3, 6, -40)));

    camera.ResetProjection();
    EXPECT_FALSE(camera.HasCustomProjection());
    EXPECT_EQ(camera.ProjectionMatrix(), camera.OwnProjection());
    // Back at -1.25, which also shows that the 90 degree field of view set at the start survived
    // the custom matrices.
    EXPECT_THAT(camera.ScreenToWorld(Vec3(0, 0, 4)), Near(Vec3(-1.25f, -2, 6)));
}

TEST_F(CameraTest, ACustomProjectionWithANaNIsReportedAndIgnored) {
    Camera& camera = MakeCamera();
    const Mat4 good = FromRows({{0.5f, 0, 0, 0}, {0, 0.25f, 0, 0}, {0, 0, -1, 0}, {0, 0, 0, 1}});
    camera.SetCustomProjection(good);
    Mat4 broken = good;
    // One bad element is enough for the whole matrix to be refused, and the earlier custom matrix
    // stays in use.
    SetAt(broken, 0, 0, std::numeric_limits<float>::quiet_NaN());
    CapturedErrors errors;
    camera.SetCustomProjection(broken);
    EXPECT_EQ(camera.ProjectionMatrix(), good);
    ASSERT_EQ(errors.Lines().size(), 1u);
    EXPECT_THAT(errors.Lines()[0], ::testing::StartsWith("misuse: "));
}

struct ViewCentre {
    const char* name;
    bool orthographic;
    Vec3 euler;
};

class ViewportCentreTest : public CameraTest, public ::testing::WithParamInterface<ViewCentre> {};

TEST_P(ViewportCentreTest, TheCentreAtDistanceZeroIsTheCameraPosition) {
    Camera& camera = MakeCamera(GetParam().euler);
    camera.SetOrthographic(GetParam().orthographic);
    // At distance 0 a perspective view has shrunk to a point, yet the result must still be the
    // finite camera position. Unprojecting through a matrix would have to cope with w = 0 there.
    EXPECT_THAT(camera.ViewportToWorld(Vec3(0.5f, 0.5f, 0)), Near(Vec3(1, 2, 10)));
    const Vec3 ahead = Vec3(1, 2, 10) + camera.Transform().Forward() * 8.0f;
    EXPECT_THAT(camera.ViewportToWorld(Vec3(0.5f, 0.5f, 8)), Near(ahead));
}

INSTANTIATE_TEST_SUITE_P(
    BothKinds, ViewportCentreTest,
    ::testing::Values(ViewCentre{"Perspective", false, Vec3(0)},
                      ViewCentre{"PerspectiveTurned", false, Vec3(30, 45, 10)},
                      ViewCentre{"Orthographic", true, Vec3(0)},
                      ViewCentre{"OrthographicTurned", true, Vec3(30, 45, 10)}),
    [](const ::testing::TestParamInfo<ViewCentre>& info) { return std::string(info.param.name); });

// A change that leaves the camera without a projection of its own.
struct Degenerate {
    const char* name;
    // Takes the screen as well as the camera, because two of the cases spoil the screen size and
    // not a camera value.
    std::function<void(Camera&, ScreenSize&)> apply;
};

class DegenerateCameraTest : public CameraTest, public ::testing::WithParamInterface<Degenerate> {};

TEST_P(DegenerateCameraTest, KeepsTheLastGoodProjection) {
    Camera& camera = MakeCamera();
    // This read has to come before the change: it is what gives the camera a good projection to
    // fall back on. The next test leaves it out and gets the identity.
    const Mat4 good = camera.OwnProjection();
    GetParam().apply(camera, world.screen);
    EXPECT_EQ(camera.OwnProjection(), good);
    EXPECT_TRUE(AllFinite(camera.ProjectionMatrix()));
    // The way back to the world must also stay finite, not just the matrix.
    const Vec3 point = camera.ScreenToWorld(Vec3(100, 200, 3));
    EXPECT_TRUE(std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z));
}

TEST_P(DegenerateCameraTest, WithoutAGoodOneEverGivesTheIdentity) {
    Camera& camera = MakeCamera();
    GetParam().apply(camera, world.screen);
    EXPECT_EQ(camera.OwnProjection(), Mat4(1.0f));
}

// Constants at namespace scope can be used by the lambdas below without a capture.
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Values, DegenerateCameraTest,
    ::testing::Values(
        Degenerate{"NearZero", [](Camera& c, ScreenSize&) { c.SetNearClipPlane(0.0f); }},
        Degenerate{"FarEqualsNear",
                   [](Camera& c, ScreenSize&) {
                       // With near at 2 and far unchanged the camera would still be valid for a
                       // moment. Nothing reads the projection between the two calls, so that state
                       // is never kept as the last good one.
                       c.SetNearClipPlane(2.0f);
                       c.SetFarClipPlane(2.0f);
                   }},
        Degenerate{"OrthographicFarEqualsNear",
                   [](Camera& c, ScreenSize&) {
                       // The last good matrix comes from before this switch, so a perspective
                       // projection is what the first test expects to be kept.
                       c.SetOrthographic(true);
                       c.SetFarClipPlane(c.NearClipPlane());
                   }},
        Degenerate{"AspectZero", [](Camera&, ScreenSize& s) { s.width = 0; }},
        Degenerate{"NoScreenHeight", [](Camera&, ScreenSize& s) { s.height = 0; }},
        Degenerate{"FieldOfViewZero", [](Camera& c, ScreenSize&) { c.SetFieldOfView(0.0f); }},
        Degenerate{"FieldOfViewHalfTurn", [](Camera& c, ScreenSize&) { c.SetFieldOfView(180.0f); }},
        Degenerate{"OrthographicSizeZero",
                   [](Camera& c, ScreenSize&) {
                       c.SetOrthographic(true);
                       c.SetOrthographicSize(0.0f);
                   }},
        Degenerate{"NearNaN", [](Camera& c, ScreenSize&) { c.SetNearClipPlane(nan); }},
        Degenerate{"FarInfinite", [](Camera& c, ScreenSize&) { c.SetFarClipPlane(infinity); }},
        Degenerate{"FarOverflows",
                   [](Camera& c, ScreenSize&) {
                       // Both values are finite floats, but their product of about 3e68 is far
                       // beyond the largest float, near 3.4e38. Checking the inputs alone would
                       // not catch this case.
                       c.SetNearClipPlane(1e30f);
                       c.SetFarClipPlane(3e38f);
                   }}),
    [](const ::testing::TestParamInfo<Degenerate>& info) { return std::string(info.param.name); });

TEST_F(CameraTest, ScreenToWorldOnAScreenWithoutPixelsGivesThePointAhead) {
    Camera& camera = MakeCamera(Vec3(0, 90, 0));
    world.screen = {0, 0};
    // Turned 90 degrees about y, the camera looks along -x, so 3 ahead of (1, 2, 10) is (-2, 2,
    // 10). The pixel position has no meaning without a screen size and is ignored.
    EXPECT_THAT(camera.ScreenToWorld(Vec3(10, 10, 3)), Near(Vec3(-2, 2, 10)));
}

class MainCameraTest : public CameraTest {
protected:
    // The flag is set through authored fields. An empty set of fields leaves a camera that is not
    // the main one.
    Camera& AddCamera(SceneObject& object, bool main) {
        auto& camera = object.Add<Camera>();
        Author(camera, main ? R"({"main": true})" : R"({})");
        return camera;
    }
};

TEST_F(MainCameraTest, TheFirstActiveMainCameraInSceneOrder) {
    Scene& scene = world.scene;
    EXPECT_FALSE(Camera::Main(scene)) << "no camera at all";
    scene.CreateObject("Empty");
    SceneObject& rig = scene.CreateObject("Rig");
    SceneObject& side = scene.CreateObject("Side", &rig);
    SceneObject& front = scene.CreateObject("Front", &rig);
    SceneObject& later = scene.CreateObject("Later");
    // Side comes first in scene order but is not marked as main, so the search has to pass over it
    // and reach Front.
    AddCamera(side, false);
    Camera& first = AddCamera(front, true);
    Camera& second = AddCamera(later, true);
    EXPECT_EQ(Camera::Main(scene).Get(), &first);

    front.SetActive(false);
    EXPECT_EQ(Camera::Main(scene).Get(), &second) << "an inactive camera is not the main one";
    // Front is active again before its camera is disabled, so each of the two conditions is tested
    // alone.
    front.SetActive(true);
    first.SetEnabled(false);
    EXPECT_EQ(Camera::Main(scene).Get(), &second) << "nor is a disabled one";

    // The first camera is still disabled here, so once the second is marked for destruction none
    // is left, even before the destruction is applied. Later and its camera must not be used after
    // ApplyDestructions.
    scene.Destroy(later);
    EXPECT_FALSE(Camera::Main(scene)) << "a camera being destroyed is gone at once";
    scene.ApplyDestructions();
    first.SetEnabled(true);
    EXPECT_EQ(Camera::Main(scene).Get(), &first);
}

}  // namespace
}  // namespace engine
