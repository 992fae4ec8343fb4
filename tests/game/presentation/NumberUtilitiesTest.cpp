/*
 * Pins down an angle clamp and an approximate square root with tables of inputs and expected
 * results. Each table feeds a parameterized test, and separate tests cover results such as NaN and
 * infinity. The clamped angle is compared as a plain number, so 370 and 10 count as different
 * answers.
 */
#include "game/presentation/NumberUtilities.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace knitting {
namespace {

struct AngleCase {
    float current;
    float min;
    float max;
    float result;
};

class ClampAngleTest : public ::testing::TestWithParam<AngleCase> {};

TEST_P(ClampAngleTest, LandsOnTheArcInTheWindingOfTheAngle) {
    const AngleCase& row = GetParam();
    EXPECT_FLOAT_EQ(NumberUtilities::ClampAngle(row.current, row.min, row.max), row.result);
}

// The result stays in the turn of the incoming angle instead of being brought into 0 to 360. For
// 350 the nearer end of the arc is 10, reached by going up 20, so the row expects 370.
INSTANTIATE_TEST_SUITE_P(Rows, ClampAngleTest,
                         ::testing::Values(AngleCase{30, 10, 50, 30},      // inside the arc
                                           AngleCase{100, 10, 50, 50},     // past its end
                                           AngleCase{350, 10, 50, 370},    // before its start
                                           AngleCase{200, -45, 45, 315},   // across 0
                                           AngleCase{180, -45, 45, 315},   // exactly opposite
                                           AngleCase{100, 50, 10, 90},     // arc 50 to 90
                                           AngleCase{40, 50, 10, 50},      // arc 50 to 90
                                           AngleCase{100, 30, 30, 30},     // an arc of width 0
                                           AngleCase{100, 50, 250, 100},   // arc 50 to 250
                                           AngleCase{100, 250, 50, 50}));  // arc 250 to 410

TEST(ClampAngle, ANaNAnywhereGivesTheAngleBack) {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FLOAT_EQ(NumberUtilities::ClampAngle(100, nan, 50), 100);
    EXPECT_FLOAT_EQ(NumberUtilities::ClampAngle(100, 10, nan), 100);
    // NaN compares unequal to itself, so EXPECT_FLOAT_EQ could not pass here.
    EXPECT_TRUE(std::isnan(NumberUtilities::ClampAngle(nan, 10, 50)));
}

struct RootCase {
    float x;
    float root;
};

class FastSqrtTest : public ::testing::TestWithParam<RootCase> {};

TEST_P(FastSqrtTest, HalvesTheExponentBits) {
    const RootCase& row = GetParam();
    EXPECT_FLOAT_EQ(NumberUtilities::FastSqrt(row.x), row.root);
}

// The expected values fit halving the float's bits and adding 0x1FC00000. For 2 that goes from
// 0x40000000 to 0x20000000 to 0x3FC00000, which is 1.5.
INSTANTIATE_TEST_SUITE_P(Rows, FastSqrtTest,
                         ::testing::Values(RootCase{0.25f, 0.5f}, RootCase{1, 1}, RootCase{4, 2},
                                           RootCase{16, 4}, RootCase{2, 1.5f}, RootCase{9, 3.125f},
                                           RootCase{100, 10.25f},
                                           RootCase{0, 8.1315163e-20f},  // 0x1FC00000
                                           RootCase{-4, 0}));            // the sum wraps to 0

TEST(FastSqrt, MinusOneWrapsToPositiveInfinity) {
    const float root = NumberUtilities::FastSqrt(-1);
    // isinf accepts both signs, so the next check is what rules out negative infinity.
    EXPECT_TRUE(std::isinf(root));
    EXPECT_GT(root, 0);
}

}  // namespace
}  // namespace knitting
