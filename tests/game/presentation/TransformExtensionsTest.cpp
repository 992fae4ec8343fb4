/*
 * Checks helpers that replace or clamp single axes of a transform's position and angles, in world
 * and in local space. The fixture puts a child under a parent shifted along x, so that world and
 * local results can be told apart. Tables drive most of the position cases: a start value is set,
 * one helper is called and the result is read back. Angles are compared by the turn they name,
 * because a clamp may arrive at the same rotation as 30 or as 390.
 */
#include "game/presentation/TransformExtensions.h"

#include <cmath>
#include <limits>
#include <optional>

#include <gtest/gtest.h>

#include "engine/math/Vector.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "tests/game/gameplay/Near.h"

namespace knitting {
namespace {

using knitting::testing::Near;
using Number = std::optional<float>;

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

// Two angles that name the same turn about an axis.
::testing::AssertionResult SameAngles(engine::Vec3 actual, engine::Vec3 expected) {
    for (int axis = 0; axis < 3; ++axis) {
        // remainder brings the difference into -180 to 180, so 390 against 30 gives 0 and passes.
        // Axes are compared one by one: a different set of three angles for the same rotation
        // counts as a mismatch.
        if (std::abs(std::remainder(actual[axis] - expected[axis], 360.0f)) > 1e-3f)
            return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", "
                                                 << actual.z << ") is not the turn (" << expected.x
                                                 << ", " << expected.y << ", " << expected.z << ")";
    }
    return ::testing::AssertionSuccess();
}

// A child under a parent that is moved and turned, so that world and local values differ.
class TransformExtensionsTest : public ::testing::Test {
protected:
    // The parent is only moved here, which puts the child at (11, 2, 3) in the world. The tests
    // that need the parent turned do so themselves.
    TransformExtensionsTest() {
        parent.Transform().SetLocalPosition({10.0f, 0.0f, 0.0f});
        child.Transform().SetLocalPosition({1.0f, 2.0f, 3.0f});
    }

    // Declared first, since the references below are initialized from objects it creates.
    engine::Scene scene;
    engine::SceneObject& parent = scene.CreateObject("Parent");
    engine::SceneObject& child = scene.CreateObject("Child", &parent);
    engine::Transform& transform = child.Transform();
};

struct ReplaceCase {
    const char* name;
    // An empty value keeps the axis, while 0 replaces it, as in YAndZ, where (1, 2, 3) becomes (1,
    // 0, 7.5).
    Number x, y, z;
    engine::Vec3 result;  // from (1, 2, 3)
};

class ChangePositionTest : public TransformExtensionsTest,
                           public ::testing::WithParamInterface<ReplaceCase> {};

TEST_P(ChangePositionTest, GivenAxesReplaceTheWorldPosition) {
    const ReplaceCase& row = GetParam();
    // The rows count from (1, 2, 3) in world space, and the fixture leaves the child at world x
    // 11.
    transform.SetPosition({1.0f, 2.0f, 3.0f});
    TransformExtensions::ChangePosition(transform, row.x, row.y, row.z);
    EXPECT_TRUE(Near(transform.Position(), row.result));
}

TEST_P(ChangePositionTest, GivenAxesReplaceTheLocalPosition) {
    const ReplaceCase& row = GetParam();
    TransformExtensions::ChangeLocalPosition(transform, row.x, row.y, row.z);
    EXPECT_TRUE(Near(transform.LocalPosition(), row.result));
    // The parent is shifted and not turned, so the world position is the local one plus 10 on x.
    EXPECT_TRUE(Near(transform.Position(), row.result + engine::Vec3{10.0f, 0.0f, 0.0f}));
}

INSTANTIATE_TEST_SUITE_P(Rows, ChangePositionTest,
                         ::testing::Values(ReplaceCase{"None", {}, {}, {}, {1, 2, 3}},
                                           ReplaceCase{"X", -4.0f, {}, {}, {-4, 2, 3}},
                                           ReplaceCase{"YAndZ", {}, 0.0f, 7.5f, {1, 0, 7.5f}},
                                           ReplaceCase{"All", 5.0f, 6.0f, 7.0f, {5, 6, 7}}),
                         [](const auto& info) { return info.param.name; });

struct ClampCase {
    const char* name;
    float value;
    Number min, max;
    float result;
};

class ClampTest : public TransformExtensionsTest, public ::testing::WithParamInterface<ClampCase> {
protected:
    // x clamped from the row's value, y and z (2 and 3) unbounded.
    static void ExpectClamped(engine::Vec3 position, float x) {
        // EXPECT_FLOAT_EQ against NaN fails even when both sides are NaN.
        if (std::isnan(x)) {
            EXPECT_TRUE(std::isnan(position.x));
        } else {
            EXPECT_FLOAT_EQ(position.x, x);
        }
        EXPECT_FLOAT_EQ(position.y, 2.0f);
        EXPECT_FLOAT_EQ(position.z, 3.0f);
    }
};

// On a top-level object, where world and local are one: a NaN set through a parent's inverse
// reaches every axis.
TEST_P(ClampTest, ClampsTheWorldPosition) {
    const ClampCase& row = GetParam();
    engine::Transform& root = parent.Transform();
    root.SetPosition({row.value, 2.0f, 3.0f});
    // The minimums come first, one for each axis, so the maximum for x is the fourth value.
    TransformExtensions::Clamp(root, row.min, {}, {}, row.max);
    ExpectClamped(root.Position(), row.result);
}

TEST_P(ClampTest, ClampsTheLocalPosition) {
    const ClampCase& row = GetParam();
    transform.SetLocalPosition({row.value, 2.0f, 3.0f});
    TransformExtensions::ClampLocal(transform, row.min, {}, {}, row.max);
    ExpectClamped(transform.LocalPosition(), row.result);
}

// The minimum is tested first, and a value raised to it is not tested against the maximum. With a
// minimum of 5 alone the maximum becomes -5: 3 is below 5 and gives 5, while 5 and 7 pass the
// first test, exceed -5 and give -5. Without a minimum the maximum has no effect, so 100 stays
// 100.
INSTANTIATE_TEST_SUITE_P(Rows, ClampTest,
                         ::testing::Values(
                             // A minimum alone makes the range symmetric about 0.
                             ClampCase{"BelowMinusFive", -7.0f, -5.0f, {}, -5.0f},
                             ClampCase{"AboveFive", 7.0f, -5.0f, {}, 5.0f},
                             ClampCase{"WithinFive", 3.0f, -5.0f, {}, 3.0f},
                             // A positive minimum alone leaves no value between the bounds.
                             ClampCase{"BelowFive", 3.0f, 5.0f, {}, 5.0f},
                             ClampCase{"AtFive", 5.0f, 5.0f, {}, -5.0f},
                             ClampCase{"AboveFiveWithMinimumFive", 7.0f, 5.0f, {}, -5.0f},
                             ClampCase{"OnlyAMaximum", 100.0f, {}, 1.0f, 100.0f},
                             ClampCase{"BelowTheRange", -1.0f, 0.0f, 10.0f, 0.0f},
                             ClampCase{"AboveTheRange", 11.0f, 0.0f, 10.0f, 10.0f},
                             ClampCase{"MaximumBelowMinimum", 4.0f, 3.0f, 1.0f, 1.0f},
                             ClampCase{"NaNValue", NaN, 0.0f, 10.0f, NaN},
                             // A NaN fails only the comparisons it takes part in.
                             ClampCase{"NaNMinimum", 100.0f, NaN, {}, 100.0f},
                             ClampCase{"NaNMinimumWithAMaximum", 100.0f, NaN, 10.0f, 10.0f},
                             ClampCase{"NaNMaximum", 100.0f, 0.0f, NaN, 100.0f}),
                         [](const auto& info) { return info.param.name; });

TEST_F(TransformExtensionsTest, ClampsTakeTheThreeMinimumsThenTheThreeMaximums) {
    transform.SetLocalPosition({100.0f, -100.0f, 100.0f});
    // x is held to 0 to 1, y to 10 to 11 and z to 20 to 21. Were the values read as a minimum and
    // maximum for each axis in turn, x would be held to 0 to 10 and come out as 10.
    TransformExtensions::ClampLocal(transform, 0.0f, 10.0f, 20.0f, 1.0f, 11.0f, 21.0f);
    EXPECT_TRUE(Near(transform.LocalPosition(), {1.0f, 10.0f, 21.0f}));
}

TEST_F(TransformExtensionsTest, WorldAndLocalClampsReadTheirOwnSpace) {
    transform.SetLocalPosition({0.0f, 0.0f, 0.0f});  // world x 10
    // Local x is 0 and lies within -5 to 5, so nothing moves. Had the world x of 10 been read, the
    // object would have shifted.
    TransformExtensions::ClampLocal(transform, -5.0f);
    EXPECT_FLOAT_EQ(transform.Position().x, 10.0f);
    TransformExtensions::Clamp(transform, -5.0f);
    // World x 10 comes down to 5, which is -5 relative to the parent at 10.
    EXPECT_FLOAT_EQ(transform.Position().x, 5.0f);
    EXPECT_FLOAT_EQ(transform.LocalPosition().x, -5.0f);
}

class ClampToMinimumAngleTest : public TransformExtensionsTest,
                                public ::testing::WithParamInterface<float> {};

// Unlike in the position clamps, a lone minimum does not open a range symmetric about 0. It acts
// as a range of width 0, so 0 and 100 both end at 30.
TEST_P(ClampToMinimumAngleTest, AMinimumAloneTurnsTheObjectToIt) {
    transform.SetEuler({0.0f, GetParam(), 0.0f});
    TransformExtensions::ClampEulerAngles(transform, {}, 30.0f);
    EXPECT_TRUE(SameAngles(transform.Euler(), {0.0f, 30.0f, 0.0f}));
}

// From 200 the turn goes down to 30; from 300 up to 390: the same rotation either way.
INSTANTIATE_TEST_SUITE_P(FromEitherSide, ClampToMinimumAngleTest,
                         ::testing::Values(0.0f, 30.0f, 100.0f, 200.0f, 300.0f));

TEST_F(TransformExtensionsTest, AngleClampsBoundEachAxisByItsOwnRange) {
    transform.SetEuler({5.0f, 70.0f, 40.0f});
    // x has 10 to 20 and goes from 5 up to 10, z has 0 to 30 and comes from 40 down to 30, and y
    // has no bounds and keeps 70.
    TransformExtensions::ClampEulerAngles(transform, 10.0f, {}, 0.0f, 20.0f, {}, 30.0f);
    EXPECT_TRUE(SameAngles(transform.Euler(), {10.0f, 70.0f, 30.0f}));
}

TEST_F(TransformExtensionsTest, LocalAngleClampTurnsWithinTheParent) {
    parent.Transform().SetLocalEuler({0.0f, 90.0f, 0.0f});
    transform.SetLocalEuler({0.0f, 0.0f, 0.0f});
    // Works on the local angle 0, which turns to 30 and adds to the parent's 90 for a world angle
    // of 120. Clamping the world angle to 30 would have left a local angle of -60.
    TransformExtensions::ClampLocalEulerAngles(transform, {}, 30.0f);
    EXPECT_TRUE(SameAngles(transform.LocalEuler(), {0.0f, 30.0f, 0.0f}));
    EXPECT_TRUE(SameAngles(transform.Euler(), {0.0f, 120.0f, 0.0f}));
}

TEST_F(TransformExtensionsTest, WorldAngleClampReadsWorldAngles) {
    parent.Transform().SetLocalEuler({0.0f, 90.0f, 0.0f});
    transform.SetLocalEuler({0.0f, 0.0f, 0.0f});  // world y 90
    // The world angle 90 is above 50 and comes down to it, leaving 50 - 90 = -40 locally. Had the
    // local angle of 0 been read, it would have been raised to 10 instead.
    TransformExtensions::ClampEulerAngles(transform, {}, 10.0f, {}, {}, 50.0f);
    EXPECT_TRUE(SameAngles(transform.Euler(), {0.0f, 50.0f, 0.0f}));
    EXPECT_TRUE(SameAngles(transform.LocalEuler(), {0.0f, -40.0f, 0.0f}));
}

}  // namespace
}  // namespace knitting
