/*
 * Checks the functions that create animations for transforms, numbers, vectors and colours: which
 * space they work in, which parts of a transform they write, and which way a rotation goes. Most
 * tests use a linear curve and look at the halfway point as well as the end, because a wrong path
 * can still finish in the right place. Objects come from the fixture's scene, through which the
 * transform functions find their scheduler. The last tests cover calls refused with Misuse.
 */
#include "engine/motion/Tweens.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/motion/AnimationScheduler.h"
#include "engine/scene/Misuse.h"
#include "tests/engine/motion/MotionHarness.h"

namespace engine::motion {
namespace {

using engine::testing_support::MotionTest;
using engine::testing_support::SameRotation;

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(MotionTest, MoveToReachesTheWorldPositionUnderAScaledParent) {
    SceneObject& parent = scene.CreateObject("display");
    parent.Transform().SetLocalPosition({10.0f, 0.0f, 0.0f});
    parent.Transform().SetLocalScale(Vec3(2.0f));
    // The child starts at the parent's origin, world (10, 0, 0). With a parent scale of 2, the
    // world height of 4 needs a local height of 2.
    SceneObject& child = scene.CreateObject("part", &parent);

    MoveTo(child.Transform(), {10.0f, 4.0f, 0.0f}, 0.2f).SetEase(Ease::Linear);
    Frames(6);
    ExpectNear(child.Transform().Position(), {10.0f, 2.0f, 0.0f});
    Frames(6);

    ExpectNear(child.Transform().Position(), {10.0f, 4.0f, 0.0f});
    ExpectNear(child.Transform().LocalPosition(), {0.0f, 2.0f, 0.0f});
}

TEST_F(MotionTest, LocalMoveAndScaleEndExactlyOnTheirTargets) {
    SceneObject& ring = scene.CreateObject("ring");
    const Vec3 slot{0.1f, -0.2966f, 0.3f};
    const Vec3 scale{0.7f, 0.3f, 0.9f};
    LocalMoveTo(ring.Transform(), slot, 1.5f).SetEase(Ease::OutBounce);
    LocalScaleTo(ring.Transform(), scale, 0.25f).SetEase(Ease::InOutElastic);

    // The scale ends in frame 15 and the move in frame 90, so the scale must also stay exact for
    // 75 frames after its end.
    Frames(90);

    // Exact comparison with numbers such as -0.2966, which have no exact float form: the target
    // has to be written as given.
    EXPECT_EQ(ring.Transform().LocalPosition(), slot);
    EXPECT_EQ(ring.Transform().LocalScale(), scale);
}

TEST_F(MotionTest, MoveYToChangesOnlyTheHeightAndLeavesXAndZToOthers) {
    SceneObject& machine = scene.CreateObject("knitter");
    machine.Transform().SetPosition({1.0f, 0.0f, 2.0f});
    MoveYTo(machine.Transform(), 5.0f, 0.2f).SetEase(Ease::Linear);
    Frames(3);

    // Another writer moves x and z in mid-animation. An animation that wrote the whole position
    // would pull them back to 1 and 2. The height is handed back unchanged, and after 6 of 12
    // frames it is 2.5.
    machine.Transform().SetPosition({7.0f, machine.Transform().Position().y, -3.0f});
    Frames(3);
    ExpectNear(machine.Transform().Position(), {7.0f, 2.5f, -3.0f});
    Frames(6);

    EXPECT_EQ(machine.Transform().Position(), Vec3(7.0f, 5.0f, -3.0f));
}

TEST_F(MotionTest, LocalScaleFromToSetsItsStartAtOnceThenOvershootsWithBackEaseOut) {
    SceneObject& object = scene.CreateObject("level object");
    object.Transform().SetLocalScale(Vec3(5.0f));

    LocalScaleFromTo(object.Transform(), Vec3(0.0f), Vec3(2.0f), 0.25f).SetEase(Ease::OutBack);
    // The start is written inside the call, so the old scale of 5 is not left standing until the
    // next frame.
    EXPECT_EQ(object.Transform().LocalScale(), Vec3(0.0f));
    float largest = 0.0f;
    for (int i = 0; i < 15; ++i) {
        Frame();
        largest = std::max(largest, object.Transform().LocalScale().x);
    }

    // The curve's peak of about 1.1 makes the scale reach about 2.2 on its way to 2.
    EXPECT_GT(largest, 2.1f);
    EXPECT_EQ(object.Transform().LocalScale(), Vec3(2.0f));
}

TEST_F(MotionTest, RotateToTurnsTheShortestWayToTheWorldRotation) {
    SceneObject& parent = scene.CreateObject("arrangement");
    parent.Transform().SetLocalEuler({0.0f, 30.0f, 0.0f});
    SceneObject& object = scene.CreateObject("level object", &parent);
    // The object starts at 30 degrees, inherited from its parent. The short way to 300 is -90, so
    // halfway is 30 - 45 = 345; the long way would pass 165.
    const Quat platform = FromEuler({0.0f, 300.0f, 0.0f});  // 90 degrees back from 30

    RotateTo(object.Transform(), platform, 0.2f).SetEase(Ease::Linear);
    Frames(6);
    EXPECT_TRUE(SameRotation(object.Transform().Rotation(), FromEuler({0.0f, 345.0f, 0.0f})));
    Frames(6);

    EXPECT_TRUE(SameRotation(object.Transform().Rotation(), platform));
}

// Each Euler angle goes from its read-back value to the target as written, never shortened.
struct EulerRow {
    const char* name;
    Vec3 from;
    Vec3 to;
    Vec3 halfway;
};

class EulerTest : public MotionTest, public testing::WithParamInterface<EulerRow> {};

// The halfway check is what tells the paths apart: from 350 to 10 the written way passes 180,
// while the shortest way would pass 0. Both finish at the same rotation.
TEST_P(EulerTest, EachAngleGoesTheWayWrittenWithNoShortening) {
    const EulerRow& row = GetParam();
    SceneObject& object = scene.CreateObject("turner");
    object.Transform().SetLocalEuler(row.from);

    LocalRotateEulerTo(object.Transform(), row.to, 1.0f).SetEase(Ease::Linear);
    Frames(30);
    EXPECT_TRUE(SameRotation(object.Transform().LocalRotation(), FromEuler(row.halfway)))
        << "halfway";
    Frames(30);

    EXPECT_TRUE(SameRotation(object.Transform().LocalRotation(), FromEuler(row.to)));
}

// In FromTheReadBackValue the -90 reads back as 270, so the way to 90 passes 180; starting from
// -90 it would pass 0. FullTurn ends where it began, so only its halfway point shows that it
// turned at all.
INSTANTIATE_TEST_SUITE_P(
    Rotations, EulerTest,
    testing::Values(EulerRow{"FullTurn", {0, 0, 0}, {0, 360, 0}, {0, 180, 0}},
                    EulerRow{"BackwardsPastZero", {0, 350, 0}, {0, 10, 0}, {0, 180, 0}},
                    EulerRow{"NegativeTarget", {0, 0, 0}, {0, -180, 0}, {0, -90, 0}},
                    EulerRow{"FromTheReadBackValue", {0, -90, 0}, {0, 90, 0}, {0, 180, 0}},
                    EulerRow{"TwoAxes", {0, 0, 0}, {80, 0, 360}, {40, 0, 180}}),
    [](const testing::TestParamInfo<EulerRow>& info) { return info.param.name; });

TEST_F(MotionTest, GetterAndSetterAnimationsCoverNumbersVectorsAndColours) {
    Vec3 vector{0.0f, 0.0f, 0.0f};
    Color colour{1.0f, 0.0f, 0.0f, 1.0f};
    const Color blue{0.0f, 0.0f, 1.0f, 0.5f};
    VectorTo(
        scheduler, [&] { return vector; }, [&](Vec3 v) { vector = v; }, {2.0f, 4.0f, 6.0f}, 0.2f)
        .SetEase(Ease::Linear);
    ColorTo(
        scheduler, [&] { return colour; }, [&](Color c) { colour = c; }, blue, 0.5f)
        .SetEase(Ease::Linear);
    AnimateValue(3.0f, 1.5f);

    // After 6 frames each animation is at its own share: the vector 6/12, the colour 6/30 and the
    // number 6/90. That gives red 1 - 0.2 = 0.8, alpha 1 - 0.5 * 0.2 = 0.9 and 3 * 6/90 = 0.2.
    Frames(6);
    ExpectNear(vector, {1.0f, 2.0f, 3.0f});
    EXPECT_NEAR(colour.r, 0.8f, 1e-5f);
    EXPECT_NEAR(colour.a, 0.9f, 1e-5f);
    EXPECT_NEAR(value, 0.2f, 1e-5f);
    // 84 more make 90 frames, the end of the longest one; the vector and the colour must have kept
    // their end values since frames 12 and 30.
    Frames(84);

    EXPECT_EQ(vector, Vec3(2.0f, 4.0f, 6.0f));
    EXPECT_EQ(colour, blue);
    EXPECT_EQ(value, 3.0f);
}

TEST_F(MotionTest, AnAnimationWithoutAGetterOrSetterIsAReportedMisuse) {
    EXPECT_THROW(FloatTo(
                     scheduler, {}, [](float) {}, 1.0f, 1.0f),
                 Misuse);
    EXPECT_THROW(ColorTo(
                     scheduler, [] { return Color{}; }, {}, Color{}, 1.0f),
                 Misuse);
    // A refused call leaves no half-made animation in the scheduler.
    EXPECT_EQ(scheduler.Count(), 0u);
}

// A plain TEST, because the fixture would give its scene a scheduler. This scene has no services
// set, so the call throws and the position stays where it was.
TEST(TweensWithoutAScheduler, AnimatingAnObjectOfASceneWithoutOneIsAReportedMisuse) {
    Scene content;
    SceneObject& object = content.CreateObject("template");

    EXPECT_THROW(LocalMoveTo(object.Transform(), {1.0f, 0.0f, 0.0f}, 1.0f), Misuse);
    EXPECT_EQ(object.Transform().LocalPosition(), Vec3(0.0f));
}

}  // namespace
}  // namespace engine::motion
