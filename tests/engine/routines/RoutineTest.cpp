/*
 * Drives routines by hand to check when their waits end and what stops them. The Stepper behaviour
 * supplies the coroutines and logs a text per step, and Sequence also logs the frame number after
 * each wait. The fixture's Frames moves the clock and then resumes waiting routines, without
 * running the scene's other phases.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/routines/Routine.h"
#include "engine/routines/RoutineScheduler.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace engine {
namespace {

// Counts live instances, to show that stopped routines release their frames.
struct Counted {
    explicit Counted(int& live) : _live(live) { ++_live; }
    ~Counted() { --_live; }
    // Refers to a counter local to the test, so a routine holding a Counted has to end before the
    // test body returns.
    int& _live;
};

class Stepper : public Behaviour {
public:
    std::vector<std::string> steps;
    std::vector<std::uint64_t> frames;

    // The waits are taken by value so that the coroutine frame owns them. A reference to the
    // caller's temporary list would dangle after the first wait.
    Routine Sequence(std::vector<float> waits) {
        steps.push_back("begin");
        for (float seconds : waits) {
            co_await Wait(seconds);
            steps.push_back("after " + std::to_string(seconds));
            frames.push_back(GetScene().Time().Frame());
        }
    }
    Routine Immediate() {
        steps.push_back("done");
        co_return;
    }
    Routine HoldCounted(int& live) {
        Counted counted(live);
        co_await Wait(10.0f);
        steps.push_back("never");
    }
    Routine HideSelf() {
        co_await Wait(0.0f);
        Object().SetActive(false);
        steps.push_back("hidden");
        co_await Wait(0.0f);
        steps.push_back("never");
    }
};

class RoutineTest : public testing::Test {
protected:
    RoutineTest() {
        scene.SetServices({.clock = &clock, .routines = &routines});
        scene.AddListener(routines);
        scene.Awaken();
    }
    void Frames(int count, float seconds = 1.0f / 60.0f) {
        for (int i = 0; i < count; ++i) {
            // The clock moves before routines resume, so a wait is measured with the current
            // frame's duration included.
            clock.Advance(seconds);
            routines.Resume();
        }
    }

    Clock clock;
    RoutineScheduler routines{clock};
    Scene scene;
    // Created by its initialiser, before the constructor body sets the services and awakens the
    // scene.
    Stepper& stepper = scene.CreateObject("stepper").Add<Stepper>();
};

TEST_F(RoutineTest, TheFirstSegmentRunsInsideTheStartCall) {
    stepper.StartRoutine(stepper.Sequence({1.0f}));
    EXPECT_EQ(stepper.steps, (std::vector<std::string>{"begin"}));
    stepper.StartRoutine(stepper.Immediate());
    EXPECT_EQ(stepper.steps.back(), "done");
    // The one left is the Sequence still in its one second wait.
    EXPECT_EQ(routines.Count(), 1u) << "a routine that never waits is finished at once";
}

TEST_F(RoutineTest, WaitsEndInTheFrameTheSummedDurationsReachTheirLength) {
    const struct {
        float seconds;
        float frame;
        std::uint64_t framesAfterStart;
    } rows[] = {
        {0.0f, 1.0f / 60.0f, 1},   {0.05f, 1.0f / 60.0f, 3}, {0.25f, 1.0f / 60.0f, 15},
        {2.0f, 1.0f / 60.0f, 120}, {1.0f, 0.4f, 3},
    };
    for (const auto& row : rows) {
        stepper.frames.clear();
        const std::uint64_t start = clock.Frame();
        stepper.StartRoutine(stepper.Sequence({row.seconds}));
        // The longest row needs 120 frames, so 200 finish each routine before the next row starts.
        Frames(200, row.frame);
        ASSERT_EQ(stepper.frames.size(), 1u) << row.seconds;
        EXPECT_EQ(stepper.frames[0] - start, row.framesAfterStart) << row.seconds;
    }
}

TEST_F(RoutineTest, EachWaitCountsFromTheFrameItBeganWithNoCatchUp) {
    const std::uint64_t start = clock.Frame();
    stepper.StartRoutine(stepper.Sequence({2.0f, 0.3f, 2.0f}));
    Frames(300);
    ASSERT_EQ(stepper.frames.size(), 3u);
    // At 1/60 s a frame the waits take 120, 18 and 120 frames, each counted from the end of the
    // one before: 120, 138, 258.
    EXPECT_EQ(stepper.frames[0] - start, 120u);
    EXPECT_EQ(stepper.frames[1] - start, 138u);
    EXPECT_EQ(stepper.frames[2] - start, 258u);
}

TEST_F(RoutineTest, ARoutineStopsWhenItsObjectIsDeactivatedOrDestroyedAndFreesItsFrame) {
    int live = 0;
    stepper.StartRoutine(stepper.HoldCounted(live));
    EXPECT_EQ(live, 1);
    stepper.Object().SetActive(false);
    EXPECT_EQ(live, 0);
    stepper.Object().SetActive(true);
    // 700 frames are about 11.7 s, past the 10 s wait, so a routine that had survived the
    // deactivation would have logged "never".
    Frames(700);
    EXPECT_TRUE(std::find(stepper.steps.begin(), stepper.steps.end(), "never") ==
                stepper.steps.end());

    stepper.StartRoutine(stepper.HoldCounted(live));
    scene.Destroy(stepper.Object());
    scene.ApplyDestructions();
    EXPECT_EQ(live, 0);
}

TEST_F(RoutineTest, ARoutineThatDeactivatesItsOwnObjectFinishesItsStepThenStops) {
    stepper.StartRoutine(stepper.HideSelf());
    Frames(3);
    // Deactivation does not cut the running step short: "hidden" is logged after SetActive(false),
    // and the routine ends at its next wait.
    EXPECT_EQ(stepper.steps, (std::vector<std::string>{"hidden"}));
    EXPECT_EQ(routines.Count(), 0u);
}

TEST_F(RoutineTest, ClearEndsEveryRoutineWithoutRunningIt) {
    int live = 0;
    stepper.StartRoutine(stepper.HoldCounted(live));
    stepper.StartRoutine(stepper.HoldCounted(live));
    EXPECT_EQ(live, 2);
    routines.Clear();
    EXPECT_EQ(live, 0);
    EXPECT_EQ(routines.Count(), 0u);
}

TEST_F(RoutineTest, TwoCopiesOfOneRoutineRunSideBySide) {
    stepper.StartRoutine(stepper.Sequence({0.1f}));
    Frames(3);
    stepper.StartRoutine(stepper.Sequence({0.1f}));
    Frames(10);
    EXPECT_EQ(stepper.frames.size(), 2u);
    // Both waits last six frames and the second began three frames later, so they end three frames
    // apart.
    EXPECT_EQ(stepper.frames[1] - stepper.frames[0], 3u);
}

}  // namespace
}  // namespace engine
