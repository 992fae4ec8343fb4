/*
 * Runs animations on a hand-driven clock and checks the scheduler's frame rules: when an animation
 * ends, in which order several write, and what a completion step or setter may do in the middle of
 * an advance. The fixture's Frame() moves the clock and then calls Advance() on the scheduler;
 * tests that need something to happen between the two make those calls themselves. Expected frames
 * are the duration times sixty, so 0.2 s is 12 frames. AnimateValue() is linear and counts its
 * writes, which lets a test tell a repeated write from none at all.
 */
#include "engine/motion/AnimationScheduler.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "engine/motion/Tweens.h"
#include "engine/scene/Misuse.h"
#include "tests/engine/motion/MotionHarness.h"
#include "tests/support/HeapCounter.h"

namespace engine::motion {
namespace {

using engine::testing_support::Frame60;
using engine::testing_support::HeapCounter;
using engine::testing_support::MotionTest;
using Log = std::vector<std::string>;

// The frame rule every animation ends by, wherever in the frame loop it was made.
enum class MadeWhere {
    BetweenFrames,      // after one frame's advance, before the clock moves on
    EarlierInTheFrame,  // after the clock moved on, before the animation phase
    InACompletionStep,  // inside the animation phase
};

// framesLater counts from the frame the animation was made in, which adds no time of its own. A
// duration of 0.2 s at 60 frames a second gives 12; 1 s over frames of 0.4 s gives 3, because two
// frames reach only 0.8 s.
struct EndRow {
    const char* name;
    float duration;
    float frameSeconds;
    std::uint64_t framesLater;
};

class EndFrameTest : public MotionTest,
                     public testing::WithParamInterface<std::tuple<MadeWhere, EndRow>> {};

TEST_P(EndFrameTest, EndsExactlyOnItsValueInTheFirstLaterFrameWhoseDurationsReachIt) {
    const auto [where, row] = GetParam();
    value = 3.0f;
    std::uint64_t madeIn = 0;
    std::optional<std::uint64_t> endedIn;
    std::optional<float> valueAtEnd;
    // The init capture copies the row, since a structured binding can be captured directly only
    // from C++20 on. The results are captured by reference: they are locals of the test and
    // outlive the frames run below.
    const auto make = [&, row = row] {
        madeIn = clock.Frame();
        AnimateValue(0.7f, row.duration).OnComplete([&] {
            endedIn = clock.Frame();
            // Read inside the step, so the check also proves that the end value is written before
            // the completion step runs.
            valueAtEnd = value;
        });
    };
    // Starting at frame 3 rather than 0 keeps a frame number from passing for a frame count.
    Frames(3, row.frameSeconds);
    switch (where) {
        case MadeWhere::BetweenFrames:
            make();
            break;
        case MadeWhere::EarlierInTheFrame:
            clock.Advance(row.frameSeconds);
            make();
            scheduler.Advance();
            break;
        case MadeWhere::InACompletionStep:
            // A zero-duration animation is the trigger: it completes in the next frame, so make
            // runs while the scheduler is inside Advance(), and madeIn is that same frame.
            FloatTo(
                scheduler, [] { return 0.0f; }, [](float) {}, 1.0f, 0.0f)
                .OnComplete(make);
            Frame(row.frameSeconds);
            break;
    }
    // The cap turns an animation that never ends into a failed assertion instead of a hang. The
    // longest row needs 120 frames.
    for (int i = 0; i < 1000 && !endedIn; ++i) Frame(row.frameSeconds);

    ASSERT_TRUE(endedIn.has_value());
    EXPECT_EQ(*endedIn - madeIn, row.framesLater);
    // Compared without tolerance: the last write has to be the end value itself, not the start
    // plus a rounded share.
    EXPECT_EQ(*valueAtEnd, 0.7f);
}

const EndRow endRows[] = {
    {"Zero", 0.0f, Frame60, 1},
    {"Negative", -1.0f, Frame60, 1},
    {"FiftyMilliseconds", 0.05f, Frame60, 3},
    {"Snap", 0.2f, Frame60, 12},
    {"Quarter", 0.25f, Frame60, 15},
    {"OneAndAHalf", 1.5f, Frame60, 90},
    {"Two", 2.0f, Frame60, 120},
    {"OneOverLongFrames", 1.0f, 0.4f, 3},
};

std::string EndFrameName(const testing::TestParamInfo<EndFrameTest::ParamType>& info) {
    // Indexed by the value of MadeWhere, so the order here must follow the enum.
    const char* const where[] = {"BetweenFrames", "EarlierInTheFrame", "InACompletionStep"};
    return std::string(where[static_cast<int>(std::get<0>(info.param))]) +
           std::get<1>(info.param).name;
}

// Crosses the 3 places of creation with the 8 rows, 24 tests in all; a row expects the same frame
// count whatever the place.
INSTANTIATE_TEST_SUITE_P(Animations, EndFrameTest,
                         testing::Combine(testing::Values(MadeWhere::BetweenFrames,
                                                          MadeWhere::EarlierInTheFrame,
                                                          MadeWhere::InACompletionStep),
                                          testing::ValuesIn(endRows)),
                         EndFrameName);

TEST_F(MotionTest, ChainedAnimationsCountEachFromTheFrameItWasMadeIn) {
    std::vector<std::uint64_t> ends;
    AnimateValue(1.0f, 2.0f).OnComplete([&] {
        ends.push_back(clock.Frame());
        AnimateValue(2.0f, 0.3f).OnComplete([&] {
            ends.push_back(clock.Frame());
            AnimateValue(3.0f, 2.0f).OnComplete([&] { ends.push_back(clock.Frame()); });
        });
    });

    Frames(300);

    // 2 s is 120 frames and 0.3 s is 18, so the ends are 120, 120 + 18 and 138 + 120. If being
    // made in a completion step cost a frame, the list would read 120, 139, 260.
    EXPECT_EQ(ends, (std::vector<std::uint64_t>{120, 138, 258}));
}

TEST_F(MotionTest, TheStartValueIsTakenAtCreationAndTheFrameOfCreationNeverMovesIt) {
    value = 5.0f;
    // Only the clock moves, so the animation is made inside frame 1 but ahead of that frame's
    // advance.
    clock.Advance(Frame60);
    AnimateValue(20.0f, 0.25f);
    value = 8.0f;  // set directly after creation: not the animation's start
    scheduler.Advance();
    EXPECT_EQ(value, 8.0f);
    EXPECT_EQ(writes, 0);

    Frame();

    // One of 15 frames from the captured start gives 5 + 15/15 = 6. A start read at the first
    // write would give 8 + 12/15 = 8.8.
    EXPECT_NEAR(value, 5.0f + (20.0f - 5.0f) / 15.0f, 1e-4f);
}

TEST_F(MotionTest, ZeroDurationSetsTheEndValueInsideTheCallAndCompletesInTheNextFrame) {
    value = 1.0f;
    std::optional<std::uint64_t> completedIn;
    Frames(2);

    AnimateValue(4.0f, 0.0f).OnComplete(RecordFrame(completedIn));
    EXPECT_EQ(value, 4.0f);
    EXPECT_FALSE(completedIn);

    value = 9.0f;  // the end value is not written again when it completes
    Frame();

    // Made in frame 2, so the step comes in frame 3. The single write counted below is the one
    // made inside the call.
    EXPECT_EQ(completedIn, 3u);
    EXPECT_EQ(value, 9.0f);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(scheduler.Count(), 0u);
}

TEST_F(MotionTest, AnimationsOnOneValueAllKeepRunningAndTheLaterWinsEachFrame) {
    Log log;
    AnimateValue(100.0f, 1.0f).OnComplete([&] { log.push_back("first"); });
    Frames(30);
    ASSERT_NEAR(value, 50.0f, 1e-3f);

    // Starts from the 50 it finds and covers -100 in 15 frames, so six frames bring it to 50 - 40
    // = 10. Animations write in the order they were made, which is why its result is the one left
    // standing.
    AnimateValue(-50.0f, 0.25f).OnComplete([&] { log.push_back("second"); });
    Frames(6);
    // The first one wrote 60 in this frame, then the second one its own share.
    EXPECT_NEAR(value, 50.0f - 100.0f * 6.0f / 15.0f, 1e-3f);
    Frames(9);
    EXPECT_EQ(value, -50.0f);
    EXPECT_EQ(log, (Log{"second"}));

    Frame();  // only the first one still writes
    // The first one works from its own start and elapsed time, not from the current value, so the
    // number jumps from -50 to about 76.7.
    EXPECT_NEAR(value, 100.0f * 46.0f / 60.0f, 1e-3f);
    Frames(14);
    EXPECT_EQ(value, 100.0f);
    EXPECT_EQ(log, (Log{"second", "first"}));
}

TEST_F(MotionTest, TheDefaultCurveIsTheSchedulersSettingBuiltInAsQuadraticEaseOut) {
    // Returns the value after 6 of the 12 frames of a 0.2 s animation. It calls FloatTo directly
    // because AnimateValue() sets a linear curve, and nullopt leaves SetEase() uncalled. The kill
    // keeps this animation from writing during the next call.
    const auto halfway = [this](std::optional<Ease> ease) {
        value = 0.0f;
        Animation animation = FloatTo(
            scheduler, [this] { return value; }, [this](float v) { value = v; }, 1.0f, 0.2f);
        if (ease) animation.SetEase(*ease);
        Frames(6);
        animation.Kill();
        return value;
    };

    EXPECT_NEAR(halfway(std::nullopt), 0.75f, 1e-5f);
    EXPECT_NEAR(halfway(Ease::Default), 0.75f, 1e-5f);
    scheduler.Settings().defaultEase = Ease::InCubic;
    EXPECT_NEAR(halfway(std::nullopt), 0.125f, 1e-5f);
    // Without overshoot the back curve reduces to t cubed, hence 0.125 again at half time.
    scheduler.Settings().backOvershoot = 0.0f;
    EXPECT_NEAR(halfway(Ease::InBack), 0.125f, 1e-5f);
}

// A destroyed target is never touched again, yet the completion step runs at its scheduled end:
// the game's counters depend on it (a part placed, then undone during its snap).
class DestroyedTargetTest : public MotionTest, public testing::WithParamInterface<bool> {};

TEST_P(DestroyedTargetTest, IsNeverTouchedAgainButTheCompletionStepStillRunsOnTime) {
    const bool destructionTakesEffect = GetParam();
    SceneObject& object = scene.CreateObject("copy");
    std::optional<std::uint64_t> moveEnded;
    std::optional<std::uint64_t> valueEnded;
    LocalMoveTo(object.Transform(), {1.0f, 2.0f, 3.0f}, 0.2f).OnComplete(RecordFrame(moveEnded));
    AnimateValue(1.0f, 0.2f, object).OnComplete(RecordFrame(valueEnded));
    // Paused while the target lives and played again once it is gone, so resuming is covered as
    // well as plain running.
    Animation paused = LocalScaleTo(object.Transform(), {2.0f, 2.0f, 2.0f}, 0.2f);
    Frames(5);
    paused.Pause();

    scene.Destroy(object);
    if (destructionTakesEffect) scene.ApplyDestructions();
    // Under the sanitizer any write to the freed transform fails the test.
    Frames(3);
    paused.Play();
    Frames(20);

    // Frames 1 to 5 made these writes. They stop at the request, even if the destruction has not
    // taken effect yet, while both completion steps keep their frame 12.
    EXPECT_EQ(writes, 5);
    EXPECT_EQ(moveEnded, 12u);
    EXPECT_EQ(valueEnded, 12u);
}

INSTANTIATE_TEST_SUITE_P(Animations, DestroyedTargetTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "DestructionTookEffect" : "DestructionRequested";
                         });

TEST_F(MotionTest, AnAnimationMadeForAnObjectAlreadyDoomedNeverTouchesIt) {
    SceneObject& object = scene.CreateObject("doomed");
    scene.Destroy(object);
    std::optional<std::uint64_t> completedIn;

    // For a live target a zero duration writes inside the call. The object is already doomed here,
    // so that write is left out too, yet the completion step still comes one frame later.
    LocalScaleFromTo(object.Transform(), {0.0f, 0.0f, 0.0f}, {3.0f, 3.0f, 3.0f}, 0.0f)
        .OnComplete(RecordFrame(completedIn));
    AnimateValue(5.0f, 0.0f, object);

    // The object can still be read because ApplyDestructions() has not run.
    EXPECT_EQ(object.Transform().LocalScale(), Vec3(1.0f));
    EXPECT_EQ(writes, 0);
    Frame();
    EXPECT_EQ(completedIn, 1u);
}

TEST_F(MotionTest, ACompletionStepMayKillClearOrDestroyWhatTheAdvanceHasStillToRun) {
    SceneObject& object = scene.CreateObject("machine");
    Log log;
    float killedValue = 0.0f;
    // Builds a completion step that logs its entry and then runs an optional action. The action is
    // captured by value, since the parameter is gone by the time the step runs; the log is shared
    // by reference.
    const auto step = [&](const char* entry, std::function<void()> then = {}) {
        return [&log, entry, then] {
            log.push_back(entry);
            if (then) then();
        };
    };
    const auto ignore = [](float) {};
    const auto zero = [] { return 0.0f; };

    // Declared ahead of its animation so that the step made before it can capture it by reference.
    // It is assigned before the first frame runs.
    Animation later;
    FloatTo(scheduler, zero, ignore, 1.0f, 0.1f).OnComplete(step("kills", [&] { later.Kill(); }));
    later = FloatTo(
                scheduler, zero, [&](float v) { killedValue = v; }, 1.0f, 0.1f)
                .SetEase(Ease::Linear)
                .OnComplete(step("killed"));
    FloatTo(scheduler, zero, ignore, 1.0f, 0.2f).OnComplete(step("destroys", [&] {
        scene.Destroy(object);
    }));
    LocalMoveTo(object.Transform(), {5.0f, 0.0f, 0.0f}, 0.2f)
        .SetEase(Ease::Linear)
        .OnComplete(step("moved"));
    FloatTo(scheduler, zero, ignore, 1.0f, 0.3f).OnComplete(step("clears", [&] {
        scheduler.Clear();
    }));
    FloatTo(scheduler, zero, ignore, 1.0f, 0.3f).OnComplete(step("cleared"));

    // 0.1 s ends in frame 6. The killing animation was made first and so has its turn first, which
    // leaves the other one at the 5/6 it wrote in frame 5.
    Frames(6);
    EXPECT_EQ(log, (Log{"kills"}));
    // Killed before its turn in the same advance: it wrote nothing in that frame.
    EXPECT_NEAR(killedValue, 5.0f / 6.0f, 1e-5f);
    // In frame 12 the object is destroyed just before the move has its turn. The position stays at
    // 11/12 of the way, but the move's step still runs.
    Frames(6);
    EXPECT_EQ(log, (Log{"kills", "destroys", "moved"}));
    EXPECT_NEAR(object.Transform().LocalPosition().x, 5.0f * 11.0f / 12.0f, 1e-4f);
    scene.ApplyDestructions();
    // Frame 18 falls in this stretch. Clear() also drops the animation due next in the same
    // advance, so "cleared" stays out of the log.
    Frames(10);

    EXPECT_EQ(log, (Log{"kills", "destroys", "moved", "clears"}));
    EXPECT_EQ(scheduler.Count(), 0u);
}

TEST_F(MotionTest, ASetterMayKillItsOwnAnimation) {
    Animation self;
    int calls = 0;
    auto held = std::make_shared<int>(0);
    self = FloatTo(
        scheduler, [] { return 0.0f; },
        [&, held](float) {
            self.Kill();
            // Still inside the setter: its captures must be alive.
            ++calls;
            ++*held;
        },
        1.0f, 0.5f);
    // If Kill() destroyed the setter at once, the increment after it would touch a freed counter,
    // because no other owner is left.
    held.reset();  // the setter's own capture now keeps it

    Frames(3);

    // The setter ran in the first frame only; after its own kill the next two frames do not call
    // it.
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(self.IsActive());
    EXPECT_EQ(scheduler.Count(), 0u);
}

TEST_F(MotionTest, ACompletionStepMayDestroyTheScheduler) {
    auto owned = std::make_unique<AnimationScheduler>(clock);
    Log log;
    FloatTo(
        *owned, [] { return 0.0f; }, [](float) {}, 1.0f, 0.05f)
        .OnComplete([&] {
            log.push_back("destroys");
            // This destroys the scheduler while its Advance() is still on the call stack, so
            // Advance() may not use its own members after a step without making sure they still
            // exist.
            owned.reset();
        });
    FloatTo(
        *owned, [] { return 0.0f; }, [](float) {}, 1.0f, 0.05f)
        .OnComplete([&] { log.push_back("after"); });

    // 0.05 s ends in frame 3. The loop tests owned before each pass because the step leaves it
    // null.
    for (int i = 0; i < 10 && owned; ++i) {
        clock.Advance(Frame60);
        owned->Advance();
    }

    EXPECT_EQ(owned, nullptr);
    EXPECT_EQ(log, (Log{"destroys"}));
}

TEST_F(MotionTest, ClearEndsEverythingWithoutRunningItAndReleasesWhatItHeld) {
    auto held = std::make_shared<int>(0);
    bool completed = false;
    Animation running =
        AnimateValue(1.0f, 0.5f).OnComplete([held, &completed] { completed = true; });
    Animation paused = FloatTo(
        scheduler, [held] { return 0.0f; }, [held](float) {}, 1.0f, 0.5f);
    paused.Pause();
    Frames(3);
    const int writesBefore = writes;

    scheduler.Clear();
    Frames(60);

    EXPECT_FALSE(completed);
    EXPECT_EQ(writes, writesBefore);
    EXPECT_FALSE(running.IsActive());
    EXPECT_FALSE(paused.IsActive());
    EXPECT_EQ(scheduler.Count(), 0u);
    // Only the local owner is left although both handles are still in scope, so a handle does not
    // keep the getter, setter or completion step alive.
    EXPECT_EQ(held.use_count(), 1);
}

TEST_F(MotionTest, AdvancingTwiceInOneFrameMovesNothingTheSecondTime) {
    AnimateValue(1.0f, 0.2f);
    Frame();
    const float once = value;

    // The clock has not moved since the last advance, so there is no new time to apply.
    scheduler.Advance();

    EXPECT_EQ(value, once);
}

TEST_F(MotionTest, AdvancingFromInsideAnAdvanceIsAReportedMisuse) {
    bool reported = false;
    AnimateValue(1.0f, 0.0f).OnComplete([&] {
        // Caught inside the step, so the check does not depend on how an exception would leave the
        // outer Advance().
        try {
            scheduler.Advance();
        } catch (const Misuse&) {
            reported = true;
        }
    });

    Frame();

    EXPECT_TRUE(reported);
}

TEST_F(MotionTest, SteadyAdvancingAllocatesNothing) {
    {
        const HeapCounter heap;
        Frames(5);
        EXPECT_EQ(heap.Allocations(), 0u) << "advancing with no animations";
    }

    SceneObject& object = scene.CreateObject("rotor");
    SceneObject& gone = scene.CreateObject("gone");
    MoveTo(object.Transform(), {1.0f, 2.0f, 3.0f}, 10.0f);
    MoveYTo(object.Transform(), 4.0f, 10.0f).SetEase(Ease::OutBounce);
    RotateTo(object.Transform(), FromEuler({0.0f, 90.0f, 0.0f}), 10.0f);
    // 0.1 s is 6 frames, so the 30 counted frames cross five pass ends, for the restarting loop
    // here and the back-and-forth one below.
    LocalRotateEulerTo(object.Transform(), {0.0f, 360.0f, 0.0f}, 0.1f).SetLoops(-1);
    LocalScaleTo(object.Transform(), {2.0f, 2.0f, 2.0f}, 0.1f).SetLoops(-1, LoopType::Yoyo);
    ColorTo(
        scheduler, [] { return Color{}; }, [](Color) {}, {1.0f, 1.0f, 1.0f, 1.0f}, 10.0f);
    AnimateValue(1.0f, 10.0f, gone);
    AnimateValue(1.0f, 10.0f).Pause();
    scene.Destroy(gone);
    scene.ApplyDestructions();
    // One frame runs uncounted, so the check is about steady running and not about the first
    // advance after creation and destruction.
    Frame();

    const HeapCounter heap;
    // Half a second leaves the 10 s animations far from their end, so no completion is part of the
    // count.
    Frames(30);
    EXPECT_EQ(heap.Allocations(), 0u) << "advancing running animations";
}

}  // namespace
}  // namespace engine::motion
