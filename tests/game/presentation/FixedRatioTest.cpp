/*
 * Checks a camera component that keeps the visible width the same on every screen shape by giving
 * the camera a projection of its own, in which field of view and orthographic size apply across
 * instead of upwards. Enabling builds that projection at once, the late callback of a frame
 * rebuilds it when a watched property has changed, and disabling hands the camera back its own.
 * Degenerate values leave the last good projection in place. Clip planes are used in a rebuild but
 * do not cause one, so several tests move the near plane to see whether a rebuild took place.
 */
#include "game/presentation/FixedRatio.h"

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/math/Matrix.h"
#include "engine/math/Vector.h"
#include "engine/render/Camera.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/HeapCounter.h"

namespace knitting {
namespace {

using Rows = std::array<std::array<float, 4>, 4>;

::testing::AssertionResult MatrixNear(const engine::Mat4& actual, const Rows& expected,
                                      float tolerance = 1e-6f) {
    // Compares entry by entry and stops at the first mismatch, naming it by row and column: m23 is
    // row 2, column 3, counted from zero.
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) {
            const float value = engine::At(actual, row, column);
            const float wanted =
                expected[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
            // Written as a negated comparison so that a NaN fails. Any comparison with NaN is
            // false, and a plain test for a greater difference would let it pass.
            if (!(std::abs(value - wanted) <= tolerance))
                return ::testing::AssertionFailure()
                       << "m" << row << column << " is " << value << ", not " << wanted;
        }
    return ::testing::AssertionSuccess();
}

bool AllFinite(const engine::Mat4& m) {
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            if (!std::isfinite(engine::At(m, row, column))) return false;
    return true;
}

// The camera of the game scene, at (0, 1.2, 6) facing the negative z axis, with the fixed
// horizontal view on its object. Tests set its properties, then `Awaken` the scene.
class FixedRatioTest : public ::testing::Test {
protected:
    FixedRatioTest() {
        // The scene gets the address of the screen size, so a test that later assigns to screen
        // changes the camera's aspect without telling the scene.
        scene.SetServices({.screen = &screen});
        cameraObject.Transform().SetPosition({0.0f, 1.2f, 6.0f});
        camera.SetFieldOfView(60.0f);
        // The expected depth entries in this file are worked out from these planes: (1000 + 0.3) /
        // (1000 - 0.3) is 1.0006001.
        camera.SetNearClipPlane(0.3f);
        camera.SetFarClipPlane(1000.0f);
        camera.SetOrthographicSize(5.0f);
    }

    // The phases of a frame that the view takes part in.
    void Frame() {
        // The order matters: a property changed in the updates is picked up by the late callbacks
        // of the same frame, which is where the view rebuilds.
        scene.RunStarts();
        scene.RunUpdates();
        scene.RunLateUpdates();
        scene.ApplyDestructions();
    }
    float M(int row, int column) const {
        return engine::At(camera.ProjectionMatrix(), row, column);
    }
    // The width and height of the view at `distance` in front of the camera.
    float WidthAt(float distance) const {
        // Takes the left and right edges at mid height. The camera is not turned sideways, so the
        // difference in world x is the full width.
        return camera.ViewportToWorld({1.0f, 0.5f, distance}).x -
               camera.ViewportToWorld({0.0f, 0.5f, distance}).x;
    }
    float HeightAt(float distance) const {
        return camera.ViewportToWorld({0.5f, 1.0f, distance}).y -
               camera.ViewportToWorld({0.5f, 0.0f, distance}).y;
    }

    // Declared before the scene that holds its address, so it is destroyed after it.
    engine::ScreenSize screen{1000, 2000};  // aspect 0.5
    engine::Scene scene{1};
    engine::SceneObject& cameraObject = scene.CreateObject("Main Camera");
    engine::Camera& camera = cameraObject.Add<engine::Camera>();
    // Added to the same object as the camera, since that is the only place where the component
    // looks for one.
    FixedRatio& fixedRatio = cameraObject.Add<FixedRatio>();
};

// Field of view 60 with aspect 0.5: the across entry is 1 / tan(30 degrees) = 1.7320509, and the
// upward entry is that times the aspect, 0.8660254. The third row is -(1000 + 0.3) / 999.7 and -(2
// * 0.3 * 1000) / 999.7.
constexpr Rows PortraitPerspective{{{1.7320509f, 0, 0, 0},
                                    {0, 0.8660254f, 0, 0},
                                    {0, 0, -1.0006001f, -0.6001800f},
                                    {0, 0, -1, 0}}};

struct MatrixCase {
    const char* name;
    bool orthographic;
    engine::ScreenSize screen;
    Rows matrix;
};

class FixedRatioMatrixTest : public FixedRatioTest,
                             public ::testing::WithParamInterface<MatrixCase> {};

TEST_P(FixedRatioMatrixTest, TheEnableCallbackSetsItWithoutWaitingForAFrame) {
    const MatrixCase& row = GetParam();
    screen = row.screen;
    camera.SetOrthographic(row.orthographic);
    // No frame is run after this, so the projection checked below can only come from the enable
    // callback.
    scene.Awaken();
    EXPECT_TRUE(camera.HasCustomProjection());
    EXPECT_TRUE(MatrixNear(camera.ProjectionMatrix(), row.matrix));
}

INSTANTIATE_TEST_SUITE_P(
    Cameras, FixedRatioMatrixTest,
    ::testing::Values(
        // Field of view 60 across: a vertical half angle of about 49.1 degrees.
        MatrixCase{"PortraitPerspective", false, {1000, 2000}, PortraitPerspective},
        MatrixCase{"LandscapePerspective",
                   false,
                   {1920, 1080},
                   {{{1.7320509f, 0, 0, 0},
                     {0, 3.0792017f, 0, 0},
                     {0, 0, -1.0006001f, -0.6001800f},
                     {0, 0, -1, 0}}}},
        // Size 5: 10 units wide and 20 high.
        MatrixCase{
            "PortraitOrthographic",
            true,
            {1000, 2000},
            {{{0.2f, 0, 0, 0}, {0, 0.1f, 0, 0}, {0, 0, -0.0020006f, -1.0006001f}, {0, 0, 0, 1}}}}),
    [](const auto& info) { return info.param.name; });

TEST_F(FixedRatioTest, EveryScreenShapeShowsTheSameWidth) {
    // The game's camera: 40 degrees across, six units from the knitting machine.
    camera.SetFieldOfView(40.0f);
    screen = {1080, 1920};
    scene.Awaken();
    // Half the angle gives half the width: 12 * tan(20 degrees) is about 4.37 units. In portrait
    // the height is then about 7.76, and after the turn to landscape about 2.46, while the width
    // stays.
    const float width = 2.0f * 6.0f * std::tan(20.0f * 3.14159265f / 180.0f);
    EXPECT_NEAR(WidthAt(6.0f), width, 1e-4f);
    EXPECT_NEAR(HeightAt(6.0f), width * 1920.0f / 1080.0f, 1e-4f);

    // Turning the phone over: the next late per-frame callback rebuilds the view.
    screen = {1920, 1080};
    Frame();
    EXPECT_NEAR(WidthAt(6.0f), width, 1e-4f);
    EXPECT_NEAR(HeightAt(6.0f), width * 1080.0f / 1920.0f, 1e-4f);
}

TEST_F(FixedRatioTest, AChangeDuringTheUpdatesTakesEffectInTheLateCallbacksOfTheSameFrame) {
    scene.Awaken();
    scene.RunStarts();
    scene.RunUpdates();
    camera.SetFieldOfView(90.0f);
    // The update phase alone leaves the old projection standing. After the late callbacks the
    // entry is 1 / tan(45 degrees) = 1.
    EXPECT_NEAR(M(0, 0), 1.7320509f, 1e-6f);
    scene.RunLateUpdates();
    EXPECT_NEAR(M(0, 0), 1.0f, 1e-6f);
}

// Each row also moves the near plane, which is not watched: it reaches the projection only if
// the row's own change makes the view rebuild.
struct WatchCase {
    const char* name;
    bool orthographic;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*change)(engine::Camera&, engine::ScreenSize&);
    // The depth offset, the entry that tells the old near plane from the new one.
    float m23;
};

class FixedRatioWatchTest : public FixedRatioTest,
                            public ::testing::WithParamInterface<WatchCase> {};

TEST_P(FixedRatioWatchTest, RebuildsOnlyWhenAWatchedPropertyChanged) {
    const WatchCase& row = GetParam();
    camera.SetOrthographic(row.orthographic);
    scene.Awaken();
    // Moved after the first projection was built with 0.3, so the new value 0.5 shows up in m23
    // only through a second build.
    camera.SetNearClipPlane(0.5f);
    row.change(camera, screen);
    Frame();
    EXPECT_NEAR(M(2, 3), row.m23, 1e-6f);
}

constexpr float PerspectiveOldNear = -0.6001800f;   // -(2 * 0.3 * 1000) / 999.7
constexpr float PerspectiveNewNear = -1.0005003f;   // -(2 * 0.5 * 1000) / 999.5
constexpr float OrthographicNewNear = -1.0010005f;  // -(0.5 + 1000) / 999.5

// The first four rows expect the new near plane. In ClipPlanesOnly both planes have moved, yet m23
// still holds the value for 0.3 and 1000. A screen of 1500 by 3000 has the aspect 0.5 of the first
// one, so it causes no rebuild either.
INSTANTIATE_TEST_SUITE_P(
    Properties, FixedRatioWatchTest,
    ::testing::Values(
        WatchCase{"Aspect", false,
                  [](engine::Camera&, engine::ScreenSize& screen) {
                      screen = {1080, 1920};
                  },
                  PerspectiveNewNear},
        WatchCase{"FieldOfView", false,
                  [](engine::Camera& camera, engine::ScreenSize&) { camera.SetFieldOfView(50); },
                  PerspectiveNewNear},
        // A property the projection in use does not read still counts as a change.
        WatchCase{
            "SizeOfAPerspectiveCamera", false,
            [](engine::Camera& camera, engine::ScreenSize&) { camera.SetOrthographicSize(7); },
            PerspectiveNewNear},
        WatchCase{"FieldOfViewOfAnOrthographicCamera", true,
                  [](engine::Camera& camera, engine::ScreenSize&) { camera.SetFieldOfView(50); },
                  OrthographicNewNear},
        WatchCase{"ClipPlanesOnly", false,
                  [](engine::Camera& camera, engine::ScreenSize&) { camera.SetFarClipPlane(500); },
                  PerspectiveOldNear},
        // A screen of another size but the same shape keeps the aspect.
        WatchCase{"ScreenOfTheSameShape", false,
                  [](engine::Camera&, engine::ScreenSize& screen) {
                      screen = {1500, 3000};
                  },
                  PerspectiveOldNear}),
    [](const auto& info) { return info.param.name; });

TEST_F(FixedRatioTest, ASwitchOfKindRebuildsWithTheOtherFormula) {
    scene.Awaken();
    camera.SetOrthographic(true);
    Frame();
    // Size 5 gives 1 / 5 across. The bottom row tells the two kinds apart: 0 and 1 in its last two
    // places here, -1 and 0 for a perspective view.
    EXPECT_FLOAT_EQ(M(0, 0), 0.2f);
    EXPECT_FLOAT_EQ(M(3, 2), 0.0f);
    EXPECT_FLOAT_EQ(M(3, 3), 1.0f);

    // None of the sizes or angles changed in between, so the kind of projection has to be watched
    // by itself.
    camera.SetOrthographic(false);
    Frame();
    EXPECT_TRUE(MatrixNear(camera.ProjectionMatrix(), PortraitPerspective));
}

TEST_F(FixedRatioTest, ANaNPropertyKeepsTheLastGoodViewUntilItClears) {
    scene.Awaken();
    camera.SetFieldOfView(std::numeric_limits<float>::quiet_NaN());
    // A NaN never equals its cached copy, so each frame counts as a change and tries again.
    // Several frames show that every attempt is turned down, not just the first.
    for (int frame = 0; frame < 3; ++frame) {
        Frame();
        EXPECT_TRUE(MatrixNear(camera.ProjectionMatrix(), PortraitPerspective)) << frame;
    }
    // The cached NaN differs from every value, so the first good one is seen at once.
    camera.SetFieldOfView(90.0f);
    Frame();
    EXPECT_NEAR(M(0, 0), 1.0f, 1e-6f);
}

struct DegenerateCase {
    const char* name;
    bool orthographic;
    void (*change)(engine::Camera&, engine::ScreenSize&);
};

class FixedRatioDegenerateTest : public FixedRatioTest,
                                 public ::testing::WithParamInterface<DegenerateCase> {};

TEST_P(FixedRatioDegenerateTest, KeepsTheLastGoodView) {
    const DegenerateCase& row = GetParam();
    camera.SetOrthographic(row.orthographic);
    scene.Awaken();
    // A copy of the projection built from good values, against which the result is compared
    // exactly. A rebuild that came out merely close would fail.
    const engine::Mat4 good = camera.ProjectionMatrix();
    row.change(camera, screen);
    Frame();
    EXPECT_TRUE(camera.HasCustomProjection());
    EXPECT_EQ(camera.ProjectionMatrix(), good);
    EXPECT_TRUE(AllFinite(camera.ProjectionMatrix()));
}

// The clip planes are not watched, so those rows also change a watched property.
INSTANTIATE_TEST_SUITE_P(
    Values, FixedRatioDegenerateTest,
    ::testing::Values(DegenerateCase{"PerspectiveNearZero", false,
                                     [](engine::Camera& camera, engine::ScreenSize&) {
                                         camera.SetNearClipPlane(0);
                                         // Without this the rebuild would never be tried, and the
                                         // row would pass without testing the near plane of zero.
                                         camera.SetFieldOfView(50);
                                     }},
                      DegenerateCase{"PerspectiveFarAtNear", false,
                                     [](engine::Camera& camera, engine::ScreenSize&) {
                                         // Far equal to near makes the depth range zero, and the
                                         // depth entries divide by it.
                                         camera.SetFarClipPlane(0.3f);
                                         camera.SetFieldOfView(50);
                                     }},
                      DegenerateCase{"PerspectiveFieldOfViewZero", false,
                                     [](engine::Camera& camera, engine::ScreenSize&) {
                                         // Half the angle has a tangent of zero, by which the
                                         // across entry divides.
                                         camera.SetFieldOfView(0);
                                     }},
                      DegenerateCase{"PerspectiveScreenWithoutHeight", false,
                                     [](engine::Camera&, engine::ScreenSize& screen) {
                                         // Without a height the aspect has no finite value, and
                                         // without a width, as in the next row, it is zero and
                                         // would flatten the upward entry.
                                         screen = {1080, 0};
                                     }},
                      DegenerateCase{"PerspectiveScreenWithoutWidth", false,
                                     [](engine::Camera&, engine::ScreenSize& screen) {
                                         screen = {0, 1920};
                                     }},
                      DegenerateCase{"OrthographicFarAtNear", true,
                                     [](engine::Camera& camera, engine::ScreenSize&) {
                                         camera.SetFarClipPlane(0.3f);
                                         camera.SetOrthographicSize(6);
                                     }},
                      DegenerateCase{"OrthographicSizeZero", true,
                                     [](engine::Camera& camera, engine::ScreenSize&) {
                                         // The across entry is one over the size, so a size of
                                         // zero has no finite result.
                                         camera.SetOrthographicSize(0);
                                     }},
                      DegenerateCase{"OrthographicScreenWithoutWidth", true,
                                     [](engine::Camera&, engine::ScreenSize& screen) {
                                         screen = {0, 1920};
                                     }}),
    [](const auto& info) { return info.param.name; });

TEST_F(FixedRatioTest, DegenerateValuesAtTheFirstEnableLeaveTheCamerasOwnView) {
    camera.SetNearClipPlane(0.0f);
    scene.Awaken();
    // With no earlier good view to fall back on, the component leaves the camera alone instead of
    // installing a broken projection.
    EXPECT_FALSE(camera.HasCustomProjection());
    EXPECT_TRUE(AllFinite(camera.ProjectionMatrix()));

    camera.SetNearClipPlane(0.3f);
    // Putting the near plane right would not be noticed by itself, so the field of view is nudged
    // to 61 to make the next frame try again.
    camera.SetFieldOfView(60.0f + 1.0f);
    Frame();
    EXPECT_TRUE(camera.HasCustomProjection());
}

TEST_F(FixedRatioTest, EnablingAgainWithDegenerateValuesKeepsTheLastGoodView) {
    scene.Awaken();
    fixedRatio.SetEnabled(false);
    camera.SetNearClipPlane(0.0f);
    // Disabling had removed the projection, so enabling has to put back the last good one, still
    // with the near plane 0.3, although it cannot build a new one.
    fixedRatio.SetEnabled(true);
    EXPECT_TRUE(camera.HasCustomProjection());
    EXPECT_TRUE(MatrixNear(camera.ProjectionMatrix(), PortraitPerspective));
}

TEST_F(FixedRatioTest, DisablingGivesTheCameraItsOwnViewAtOnce) {
    scene.Awaken();
    fixedRatio.SetEnabled(false);
    EXPECT_FALSE(camera.HasCustomProjection());
    // Its own projection applies the field of view to the height.
    EXPECT_NEAR(M(1, 1), 1.7320509f, 1e-6f);
    // The camera's own view divides by the aspect across, 1.7320509 / 0.5 = 3.4641, where the
    // fixed view multiplies by it upwards.
    EXPECT_NEAR(M(0, 0), 1.7320509f / 0.5f, 1e-5f);
}

TEST_F(FixedRatioTest, EnablingAgainRebuildsWithTheCurrentClipPlanes) {
    scene.Awaken();
    fixedRatio.SetEnabled(false);
    // Nothing watched changes while the component is off, so enabling has to build anew without
    // comparing against the cached values.
    camera.SetNearClipPlane(0.5f);
    fixedRatio.SetEnabled(true);
    EXPECT_NEAR(M(2, 3), PerspectiveNewNear, 1e-6f);

    // Switching the whole object off and on has to work like switching the component: the
    // projection goes at once and comes back with the near plane of that moment.
    cameraObject.SetActive(false);
    EXPECT_FALSE(camera.HasCustomProjection());
    camera.SetNearClipPlane(0.3f);
    cameraObject.SetActive(true);
    EXPECT_NEAR(M(2, 3), PerspectiveOldNear, 1e-6f);
}

TEST_F(FixedRatioTest, SteadyFramesAndRebuildsAllocateNothing) {
    scene.Awaken();
    Frame();  // the first frame runs the start callbacks
    // Created after the first frame, so that what start-up allocates is not counted.
    engine::testing_support::HeapCounter heap;
    for (int frame = 0; frame < 30; ++frame) Frame();
    // Steady frames only compare values. The new shape forces a real rebuild, which has to manage
    // without the heap as well.
    screen = {1920, 1080};
    Frame();
    EXPECT_EQ(heap.Allocations(), 0u);
}

class RecordingCheck : public engine::ContentCheck {
public:
    // The message is only a view, so it is copied into a string that can be read after the
    // validation has ended.
    void Fail(std::string_view, std::string_view message) override {
        failures.emplace_back(message);
    }
    std::vector<std::string> failures;
};

TEST_F(FixedRatioTest, ContentNeedsACameraOnTheSameObject) {
    RecordingCheck withCamera;
    engine::Reflect::Validate(fixedRatio, withCamera);
    EXPECT_TRUE(withCamera.failures.empty());

    // A child of the camera's object, which shows that a camera on the parent does not satisfy the
    // check.
    engine::SceneObject& bare = scene.CreateObject("Bare", &cameraObject);
    RecordingCheck withoutCamera;
    engine::Reflect::Validate(bare.Add<FixedRatio>(), withoutCamera);
    EXPECT_EQ(withoutCamera.failures.size(), 1u);
}

TEST_F(FixedRatioTest, WithoutACameraItDoesNothing) {
    engine::SceneObject& bare = scene.CreateObject("Bare");
    bare.Add<FixedRatio>();
    scene.Awaken();
    Frame();
    // Runs the disable path as well, after the enable and late callbacks, with no camera for it to
    // give a projection back to.
    bare.SetActive(false);
    // It neither fails nor reaches the camera of another object.
    EXPECT_TRUE(camera.HasCustomProjection());
}

}  // namespace
}  // namespace knitting
