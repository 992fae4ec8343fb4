/*
 * Checks the easing curves as plain functions of time, with no scheduler or clock involved. Single
 * points are compared with values worked out by hand, and then whole ranges of curves are checked
 * for shared rules: exact ends, mirrored in and out forms, and the middle at half time. The range
 * loops walk the Ease enum by number, so they rely on the order of its entries. The last tests
 * cover the settings and a value that is not in the enum.
 */
#include "engine/motion/Ease.h"

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

namespace engine::motion {
namespace {

constexpr EaseSettings builtIn{};

float At(Ease ease, float t) {
    return Evaluate(ease, t, builtIn);
}

struct Sample {
    Ease ease;
    float t;
    float expected;
};

// Reference points of the curves the game and its content use, worked out from the formulas.
class EaseSampleTest : public testing::TestWithParam<Sample> {};

TEST_P(EaseSampleTest, MatchesTheReferencePoint) {
    const Sample& sample = GetParam();
    EXPECT_NEAR(At(sample.ease, sample.t), sample.expected, 1e-5f);
}

// Some points can be followed by hand: OutQuad at 0.25 is 1 - 0.75 * 0.75 = 0.4375, InOutCubic at
// 0.75 is 1 - 0.5 cubed / 2 = 0.9375, and OutExpo at 0.3 is 1 - 2^-3 = 0.875. Back and elastic
// curves leave the range 0 to 1, as in OutElastic's 1.25 at 0.1.
INSTANTIATE_TEST_SUITE_P(
    Curves, EaseSampleTest,
    testing::Values(
        Sample{Ease::Linear, 0.25f, 0.25f}, Sample{Ease::OutQuad, 0.25f, 0.4375f},
        Sample{Ease::OutQuad, 0.5f, 0.75f}, Sample{Ease::Default, 0.5f, 0.75f},
        Sample{Ease::InCubic, 0.5f, 0.125f}, Sample{Ease::InOutCubic, 0.75f, 0.9375f},
        Sample{Ease::InQuart, 0.5f, 0.0625f}, Sample{Ease::OutQuint, 0.5f, 0.96875f},
        Sample{Ease::InSine, 0.5f, 0.29289322f}, Sample{Ease::OutSine, 0.5f, 0.70710678f},
        Sample{Ease::InOutSine, 0.25f, 0.14644661f}, Sample{Ease::InOutSine, 0.5f, 0.5f},
        Sample{Ease::InExpo, 0.5f, 0.03125f}, Sample{Ease::OutExpo, 0.3f, 0.875f},
        Sample{Ease::InOutExpo, 0.3f, 0.03125f}, Sample{Ease::OutCirc, 0.5f, 0.8660254f},
        Sample{Ease::InOutCirc, 0.3f, 0.1f}, Sample{Ease::OutBack, 0.5f, 1.0876975f},
        Sample{Ease::InOutBack, 0.25f, -0.09968184f}, Sample{Ease::InOutBack, 0.8f, 1.09255566f},
        Sample{Ease::OutBounce, 0.2f, 0.3025f}, Sample{Ease::OutBounce, 0.5f, 0.765625f},
        Sample{Ease::OutBounce, 0.9f, 0.988125f}, Sample{Ease::InBounce, 0.3f, 0.069375f},
        Sample{Ease::OutElastic, 0.1f, 1.25f}, Sample{Ease::OutElastic, 0.25f, 0.91161165f},
        Sample{Ease::InElastic, 0.9f, -0.25f}, Sample{Ease::InOutElastic, 0.25f, 0.01196944f},
        Sample{Ease::InOutElastic, 0.8f, 1.00390625f}, Sample{Ease::Flash, 0.3f, 0.3f},
        Sample{Ease::InFlash, 0.5f, 0.25f}, Sample{Ease::OutFlash, 0.5f, 0.75f},
        Sample{Ease::InOutFlash, 0.25f, 0.125f}),
    [](const testing::TestParamInfo<Sample>& info) {
        // Test names may not contain a decimal point, so the time appears in hundredths. Two rows
        // with the same curve and time would get the same name, which GoogleTest rejects.
        return "Curve" + std::to_string(static_cast<int>(info.param.ease)) + "At" +
               std::to_string(static_cast<int>(info.param.t * 100.0f));
    });

// Must name the last entry of Ease, or the loop below leaves out the curves behind it.
constexpr Ease lastEase = Ease::InOutFlash;

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsExactlyAtOneWhateverTheTimeGiven) {
    for (int i = 0; i <= static_cast<int>(lastEase); ++i) {
        const Ease ease = static_cast<Ease>(i);
        // Exact comparison: a curve that merely came close to 0 or 1 would leave an animated value
        // slightly off its start or end. Times outside 0 to 1 count as the nearer end.
        EXPECT_EQ(At(ease, 0.0f), 0.0f) << "curve " << i;
        EXPECT_EQ(At(ease, 1.0f), 1.0f) << "curve " << i;
        EXPECT_EQ(At(ease, -0.5f), 0.0f) << "curve " << i;
        EXPECT_EQ(At(ease, 1.5f), 1.0f) << "curve " << i;
    }
}

// In each family the out curve is the in curve turned about the middle, and the in-out curve
// passes the middle at half time.
TEST(EaseTest, OutCurvesMirrorTheirInCurvesAndInOutCurvesPassTheMiddleAtHalfTime) {
    // Relies on the enum listing each family as in, out, in-out from InSine to InBounce, which is
    // why the step is 3. A curve inserted in that stretch would pair the wrong ones.
    for (int in = static_cast<int>(Ease::InSine); in <= static_cast<int>(Ease::InBounce); in += 3) {
        const Ease inEase = static_cast<Ease>(in);
        const Ease outEase = static_cast<Ease>(in + 1);
        const Ease inOutEase = static_cast<Ease>(in + 2);
        for (const float t : {0.1f, 0.3f, 0.55f, 0.8f, 0.95f})
            EXPECT_NEAR(At(outEase, t), 1.0f - At(inEase, 1.0f - t), 1e-5f)
                << "curve " << in << " at " << t;
        EXPECT_NEAR(At(inOutEase, 0.5f), 0.5f, 1e-6f) << "curve " << in + 2;
    }
    // The flash curves lie outside the stretch walked above, so they are checked by name. OutFlash
    // at 0.3 mirrors InFlash at 1 - 0.3 = 0.7.
    EXPECT_NEAR(At(Ease::OutFlash, 0.3f), 1.0f - At(Ease::InFlash, 0.7f), 1e-6f);
    EXPECT_NEAR(At(Ease::InOutFlash, 0.5f), 0.5f, 1e-6f);
}

TEST(EaseTest, BackEaseOutOvershootsByTheSettingBeforeSettling) {
    // Finds the highest value over 1001 evenly spaced times. Without overshoot the highest point
    // is the end itself, exactly 1.
    const auto peak = [](const EaseSettings& settings) {
        float highest = 0.0f;
        for (int i = 0; i <= 1000; ++i)
            highest = std::max(highest, Evaluate(Ease::OutBack, i / 1000.0f, settings));
        return highest;
    };

    EXPECT_NEAR(peak(builtIn), 1.1f, 1e-3f);  // the classic ten per cent
    EXPECT_FLOAT_EQ(peak(EaseSettings{.backOvershoot = 0.0f}), 1.0f);
    EXPECT_GT(peak(EaseSettings{.backOvershoot = 3.0f}), 1.2f);
}

TEST(EaseTest, DefaultStandsForTheSettingsCurve) {
    const EaseSettings cubic{.defaultEase = Ease::InCubic};
    // Default inside the settings would refer to itself; it falls back to the quadratic ease out,
    // 1 - 0.5 * 0.5 = 0.75.
    const EaseSettings unset{.defaultEase = Ease::Default};

    EXPECT_FLOAT_EQ(Evaluate(Ease::Default, 0.5f, cubic), 0.125f);
    EXPECT_FLOAT_EQ(Evaluate(Ease::Default, 0.5f, unset), 0.75f);
}

TEST(EaseTest, AValueOutsideTheListRunsLinearly) {
    // Evaluate() accepts such a value and returns the time unchanged, whereas SetEase() on an
    // animation throws Misuse for one.
    EXPECT_FLOAT_EQ(At(static_cast<Ease>(99), 0.3f), 0.3f);
}

}  // namespace
}  // namespace engine::motion
