/*
 * Drives single animations through their handles and checks what loops, pause, play, kill and
 * impossible settings do to the value, the end frame and the completion step. A handle may outlive
 * its animation and even the scheduler; its calls then do nothing. Frames last a sixtieth of a
 * second, so a pass of 0.25 s is 15 frames and one of 0.2 s is 12.
 */
#include "engine/motion/Animation.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/motion/Tweens.h"
#include "engine/scene/Misuse.h"
#include "tests/engine/motion/MotionHarness.h"

namespace engine::motion {
namespace {

using engine::testing_support::Frame60;
using engine::testing_support::MotionTest;
using engine::testing_support::SameRotation;

// The four loop kinds, sampled on a linear 0 -> 1 of 15 frames a pass: in the first pass, at
// its end, in the second pass, at its end, in the third pass, at its end.
constexpr std::array<int, 6> sampleFrames = {6, 15, 21, 30, 36, 45};

// values holds the expected number for each entry of sampleFrames, in the same order. An empty
// completedIn marks an endless loop, whose step does not run and whose handle stays active.
struct LoopRow {
    const char* name;
    int count;
    LoopType type;
    std::array<float, 6> values;
    std::optional<std::uint64_t> completedIn;
};

class LoopTest : public MotionTest, public testing::WithParamInterface<LoopRow> {};

TEST_P(LoopTest, PassesEndWhereTheLoopKindSays) {
    const LoopRow& row = GetParam();
    std::optional<std::uint64_t> completedIn;
    Animation animation = AnimateValue(1.0f, 0.25f)
                              .SetLoops(row.count, row.type)
                              .OnComplete(RecordFrame(completedIn));

    for (std::size_t i = 0; i < sampleFrames.size(); ++i) {
        while (clock.Frame() < static_cast<std::uint64_t>(sampleFrames[i])) Frame();
        EXPECT_NEAR(value, row.values[i], 1e-5f) << "after frame " << sampleFrames[i];
    }
    // A step that ran a second time in these frames would overwrite completedIn and fail the check
    // below.
    Frames(100);

    EXPECT_EQ(completedIn, row.completedIn);
    EXPECT_EQ(animation.IsActive(), !row.completedIn.has_value());
}

// A pass followed by a restart shows the start value in the very frame it ends, so the endless
// restart reads 0 at frame 15, while the last pass of RestartTwice stays on 1. On the way back, 6
// of 15 frames give 1 - 0.4 = 0.6, and two back-and-forth passes end on 0.
INSTANTIATE_TEST_SUITE_P(
    Loops, LoopTest,
    testing::Values(
        LoopRow{"SinglePass", 1, LoopType::Restart, {0.4f, 1, 1, 1, 1, 1}, 15},
        LoopRow{"ZeroCountsAsOnePass", 0, LoopType::Yoyo, {0.4f, 1, 1, 1, 1, 1}, 15},
        LoopRow{"EndlessRestart", -1, LoopType::Restart, {0.4f, 0, 0.4f, 0, 0.4f, 0}, {}},
        LoopRow{"EndlessBackAndForth", -1, LoopType::Yoyo, {0.4f, 1, 0.6f, 0, 0.4f, 1}, {}},
        LoopRow{"BackAndForthTwice", 2, LoopType::Yoyo, {0.4f, 1, 0.6f, 0, 0, 0}, 30},
        LoopRow{"RestartTwice", 2, LoopType::Restart, {0.4f, 0, 0.4f, 1, 1, 1}, 30}),
    [](const testing::TestParamInfo<LoopRow>& info) { return info.param.name; });

TEST_F(MotionTest, ABackwardPassRetracesTheForwardPassOnReversedTime) {
    AnimateValue(1.0f, 0.25f).SetEase(Ease::InQuad).SetLoops(2, LoopType::Yoyo);
    Frames(6);
    const float forward = value;  // InQuad(0.4)
    // Easing the way back on forward time would give 1 - 0.6 * 0.6 = 0.64 here instead of 0.16.
    Frames(9 + 9);                // 9 frames into the backward pass: time 0.6 reversed is 0.4

    EXPECT_NEAR(forward, 0.16f, 1e-5f);
    EXPECT_NEAR(value, forward, 1e-5f);
}

TEST_F(MotionTest, AnEndlessRestartOfAFullTurnTurnsOncePerPass) {
    SceneObject& rotor = scene.CreateObject("rotor");
    LocalRotateEulerTo(rotor.Transform(), {0.0f, 360.0f, 0.0f}, 1.0f)
        .SetEase(Ease::Linear)
        .SetLoops(-1);

    // 15 of the 60 frames in a pass make 90 degrees. The fourth sample falls on the end of the
    // pass, where the restart shows 0, and the second pass then repeats the angles.
    for (const float degrees : {90.0f, 180.0f, 270.0f, 0.0f, 90.0f, 180.0f}) {
        Frames(15);
        EXPECT_TRUE(SameRotation(rotor.Transform().LocalRotation(), FromEuler({0, degrees, 0})))
            << "frame " << clock.Frame();
    }
}

TEST_F(MotionTest, PauseHoldsTheValueAndTheElapsedTimeAndPlayGoesOnFromThere) {
    std::optional<std::uint64_t> completedIn;
    Animation animation = AnimateValue(1.0f, 0.2f).OnComplete(RecordFrame(completedIn));
    Frames(6);

    animation.Pause();
    Frames(10);
    EXPECT_NEAR(value, 0.5f, 1e-5f);
    EXPECT_TRUE(animation.IsActive());
    EXPECT_FALSE(animation.IsPlaying());

    animation.Play();
    Frames(5);
    EXPECT_NEAR(value, 11.0f / 12.0f, 1e-5f);
    EXPECT_FALSE(completedIn);
    Frame();
    // Six frames played, ten held and six more played make 22; the held ones add nothing to the
    // elapsed time.
    EXPECT_EQ(completedIn, 22u);
    EXPECT_EQ(value, 1.0f);
}

TEST_F(MotionTest, PausedAndPlayedAgainWithinAFrameLosesNoTime) {
    std::optional<std::uint64_t> completedIn;
    Animation animation = AnimateValue(1.0f, 0.2f).OnComplete(RecordFrame(completedIn));
    Frames(3);
    // No advance falls between the two calls, so the end stays at frame 12.
    animation.Pause();
    animation.Play();
    Frames(9);

    EXPECT_EQ(completedIn, 12u);
}

// Play, Pause, Kill and the settings on an animation that has ended do nothing, and no completion
// step comes of them.
enum class Ended { Finished, Killed, Cleared, SchedulerGone, NeverMade };

class EndedHandleTest : public MotionTest, public testing::WithParamInterface<Ended> {};

TEST_P(EndedHandleTest, DoesNothingAndStaysSafe) {
    // A scheduler apart from the fixture's, so that one case can destroy it while the handle lives
    // on.
    auto owned = std::make_unique<AnimationScheduler>(clock);
    int completions = 0;
    Animation animation;
    if (GetParam() != Ended::NeverMade)
        animation =
            FloatTo(
                *owned, [this] { return value; }, [this](float v) { value = v; }, 1.0f, 0.1f)
                .OnComplete([&] { ++completions; });
    const auto frames = [&](int count) {
        for (int i = 0; i < count; ++i) {
            clock.Advance(Frame60);
            if (owned) owned->Advance();
        }
    };
    frames(2);
    switch (GetParam()) {
        case Ended::Finished:
            // The animation lasts 6 frames, so 2 + 10 is well past its end.
            frames(10);
            break;
        case Ended::Killed:
            animation.Kill();
            break;
        case Ended::Cleared:
            owned->Clear();
            break;
        case Ended::SchedulerGone:
            owned.reset();
            break;
        case Ended::NeverMade:
            break;
    }
    const float held = value;
    const int completionsAtEnd = completions;

    animation.Pause();
    animation.Play();
    // Adding 10 rather than 1 tells a step attached after the end from a repeat of the original
    // one. The chain also needs each setter to return a usable handle when there is no animation
    // behind it.
    animation.SetEase(Ease::OutBack).SetLoops(3, LoopType::Yoyo).OnComplete([&] {
        completions += 10;
    });
    animation.Kill();
    frames(20);

    EXPECT_FALSE(animation.IsActive());
    EXPECT_FALSE(animation.IsPlaying());
    EXPECT_EQ(value, held);
    EXPECT_EQ(completions, completionsAtEnd);
    EXPECT_EQ(completions, GetParam() == Ended::Finished ? 1 : 0);
}

std::string EndedName(const testing::TestParamInfo<Ended>& info) {
    // Indexed by the value of Ended, so the order must follow the enum.
    const char* const names[] = {"Finished", "Killed", "Cleared", "SchedulerGone", "NeverMade"};
    return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Handles, EndedHandleTest,
                         testing::Values(Ended::Finished, Ended::Killed, Ended::Cleared,
                                         Ended::SchedulerGone, Ended::NeverMade),
                         EndedName);

TEST_F(MotionTest, AKilledAnimationStopsWhereItIsAndReleasesWhatItHeld) {
    auto held = std::make_shared<int>(0);
    Animation animation = AnimateValue(1.0f, 0.2f).OnComplete([held] {});
    Frames(6);

    animation.Kill();
    Frames(20);

    EXPECT_NEAR(value, 0.5f, 1e-5f);
    // The handle is still in scope, so it is the kill, not the handle's end, that releases the
    // completion step and its capture.
    EXPECT_EQ(held.use_count(), 1);
    EXPECT_EQ(scheduler.Count(), 0u);
}

TEST_F(MotionTest, ImpossibleSettingsAreReportedMisuse) {
    Animation animation = AnimateValue(1.0f, 1.0f);

    // -1 is the lowest count accepted and stands for an endless loop.
    EXPECT_THROW(animation.SetLoops(-2), Misuse);
    EXPECT_THROW(animation.SetLoops(2, static_cast<LoopType>(7)), Misuse);
    EXPECT_THROW(animation.SetEase(static_cast<Ease>(-1)), Misuse);
    // One past the last curve of the list. A curve added after InOutFlash would make this value
    // valid, so the line has to move with the list.
    EXPECT_THROW(animation.SetEase(static_cast<Ease>(static_cast<int>(Ease::InOutFlash) + 1)),
                 Misuse);
    // A refused setting leaves the animation running.
    EXPECT_TRUE(animation.IsPlaying());
}

}  // namespace
}  // namespace engine::motion
