/*
 * Checks the small maths helpers for points, colours and rotations against values worked out by
 * hand. Moved points are compared exactly, rotations within a tolerance, since the way through
 * Euler angles rounds.
 */
#include <gtest/gtest.h>

#include "engine/math/Color.h"
#include "engine/math/Rotation.h"
#include "engine/math/Vector.h"

namespace engine {
namespace {

TEST(MathTest, MoveTowardsLandsExactlyWithinAStepAndNeverOvershoots) {
    EXPECT_EQ(MoveTowards({0, 0, 0}, {0.05f, 0, 0}, 0.1f), Vec3(0.05f, 0, 0));
    EXPECT_EQ(MoveTowards({0, 0, 0}, {1, 0, 0}, 0.25f), Vec3(0.25f, 0, 0));
    // Start and target coincide, so a direction taken by dividing by the distance would be 0/0.
    EXPECT_EQ(MoveTowards({2, 2, 2}, {2, 2, 2}, 0.0f), Vec3(2, 2, 2));
}

TEST(MathTest, ColourEqualityUsesTheSquaredDistanceThreshold) {
    const struct {
        Color color;
        bool clear;
    } rows[] = {
        {{0, 0, 0, 0}, true},
        {{5e-6f, 5e-6f, 0, 0}, true},   // 5e-11 in all
        {{1e-5f, 1e-5f, 0, 0}, false},  // 2e-10 in all
        {{0, 0, 0, 1}, false},          // black with alpha is a chosen colour
    };
    for (const auto& row : rows)
        EXPECT_EQ(SameColor(row.color, {}), row.clear) << row.color.r << " " << row.color.a;
}

TEST(MathTest, EulerRoundTripsThroughQuaternions) {
    const Vec3 rows[] = {{10, 20, 30}, {80, 200, 350}, {0, 0, 0}, {270, 45, 15}};
    for (Vec3 degrees : rows) {
        const Quat back = FromEuler(ToEuler(FromEuler(degrees)));
        // q and -q are the same rotation, so the sign of the dot product is dropped.
        EXPECT_NEAR(std::abs(glm::dot(back, FromEuler(degrees))), 1.0f, 1e-5f);
    }
}

}  // namespace
}  // namespace engine
