/*
 * Runs animation state machines through whole simulated frames and checks when their normalized
 * time moves, when one state hands over to the next, and what bad names or layers do. The fixture
 * authors each machine from JSON into the scene of a RenderWorld, whose scheduler does the
 * advancing. A frame runs its first callback before the scheduler's advance and its second after
 * it, and the expected frame counts rest on that order. Unless a test passes other seconds, a
 * frame lasts 1/60 s.
 */
#include "engine/render/AnimationStateMachine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/render/StateMachineScheduler.h"
#include "engine/scene/SceneObject.h"
#include "tests/engine/render/RenderHarness.h"
#include "tests/support/HeapCounter.h"

namespace engine {
namespace {

using testing_support::Author;
using testing_support::CapturedErrors;
using testing_support::HeapCounter;
using testing_support::RenderWorld;

// Layer 0: a 1 s run that stays when it ends, a hit that hands back to idle, a looping idle.
// Layer 1 also holds a "HIT", so that a play by name has two layers to choose from.
constexpr const char* machineFields = R"({"layers": [
    {"name": "Base", "states": [
        {"name": "IDLE", "length": 2, "loop": true, "next": ""},
        {"name": "MOTOR", "length": 1, "loop": false, "next": ""},
        {"name": "HIT", "length": 0.5, "loop": false, "next": "IDLE"}]},
    {"name": "Face", "states": [
        {"name": "CALM", "length": 1, "loop": true, "next": ""},
        {"name": "HIT", "length": 1, "loop": false, "next": ""}]}]})";

// GoogleTest builds a new fixture for each test, so the scheduler's counts start from an empty
// world every time.
class AnimationStateMachineTest : public ::testing::Test {
protected:
    // Adds the component first and fills it from the JSON afterwards. The scene holds the object,
    // so the reference must not be used once that object is destroyed. The name 'Machine' matters,
    // because the misuse messages checked below contain it.
    AnimationStateMachine& MakeMachine(const char* fields = machineFields) {
        SceneObject& object = world.scene.CreateObject("Machine");
        auto& machine = object.Add<AnimationStateMachine>();
        Author(machine, fields);
        return machine;
    }

    RenderWorld world;
};

// A state of `length` played in a frame's update, then `frames` further frames of `seconds`.
struct Timing {
    float length;
    float seconds;
    // Counted after the frame of the play, so 0 checks that frame alone.
    int frames;
    // Expected frames * seconds / length. 15 frames of 1/60 s in a 0.25 s state give 1.0, and 3
    // frames of 0.4 s in a 1 s state give 1.2, since time is not clamped at the end.
    float normalizedTime;
};

// GoogleTest prints a failing row with this operator instead of its raw bytes. It has to stay in
// the namespace of Timing to be found.
std::ostream& operator<<(std::ostream& out, const Timing& row) {
    return out << row.length << " s state, " << row.frames << " frames of " << row.seconds << " s";
}

class StateTimingTest : public AnimationStateMachineTest,
                        public ::testing::WithParamInterface<Timing> {};

TEST_P(StateTimingTest, NormalizedTimeCountsTheFramesAfterThePlay) {
    const Timing& row = GetParam();
    // std::to_string writes 0.25 as 0.250000, which is still a valid JSON number. RUN comes second
    // because the first state is current from creation, and the play has to be a real change of
    // state.
    const std::string fields = R"({"layers": [{"name": "Base", "states": [
        {"name": "IDLE", "length": 1, "loop": true, "next": ""},
        {"name": "RUN", "length": )" +
                               std::to_string(row.length) + R"(, "loop": false, "next": ""}]}]})";
    AnimationStateMachine& machine = MakeMachine(fields.c_str());
    // IDLE gathers some time first, so the 0 checked after the play also shows that RUN does not
    // inherit it.
    world.Frames(3);

    // This frame has the row's length too, so a machine that counted it would show seconds /
    // length and not 0.
    world.Frame([&] { machine.Play("RUN"); }, {}, row.seconds);
    EXPECT_EQ(machine.NormalizedTime(0), 0.0f) << "the frame of the play adds nothing";
    world.Frames(row.frames, row.seconds);
    EXPECT_FLOAT_EQ(machine.NormalizedTime(0), row.normalizedTime);
    EXPECT_EQ(machine.CurrentState(0), "RUN");
}

INSTANTIATE_TEST_SUITE_P(
    Frames, StateTimingTest,
    ::testing::Values(Timing{1.0f, 1.0f / 60, 0, 0.0f}, Timing{1.0f, 1.0f / 60, 1, 1.0f / 60},
                      Timing{1.0f, 1.0f / 60, 30, 0.5f}, Timing{1.0f, 1.0f / 60, 59, 59.0f / 60},
                      Timing{1.0f, 1.0f / 60, 60, 1.0f}, Timing{1.0f, 1.0f / 60, 90, 1.5f},
                      Timing{0.25f, 1.0f / 60, 15, 1.0f}, Timing{1.0f, 0.4f, 3, 1.2f}));

TEST_F(AnimationStateMachineTest, APerFrameReaderFirstSeesTheEndInTheFrameAfterItIsReached) {
    AnimationStateMachine& machine = MakeMachine();
    int playFrame = 0;
    int endSeen = 0;
    // The callback runs before the advance of its own frame. After a play in frame 5, the 60
    // advances that fill MOTOR's second belong to frames 6 to 65, so 1.0 is first read in frame
    // 66, and 66 - 5 = 61. The limit of 100 ends the loop if the end is never seen.
    for (int frame = 1; frame <= 100 && endSeen == 0; ++frame)
        world.Frame([&] {
            if (frame == 5) {
                machine.Play("MOTOR", 0, 0.0f);
                playFrame = frame;
            } else if (playFrame != 0 && machine.NormalizedTime(0) >= 1.0f) {
                endSeen = frame;
            }
        });
    EXPECT_EQ(endSeen - playFrame, 61);
}

TEST_F(AnimationStateMachineTest, APlayAfterTheAdvanceOfItsFrameAdvancesFromTheNextFrame) {
    AnimationStateMachine& machine = MakeMachine();
    // The play is in the second callback, after the advance, so the 60 frames that follow make up
    // exactly MOTOR's one second.
    world.Frame({}, [&] { machine.Play("MOTOR"); });
    world.Frames(60);
    EXPECT_FLOAT_EQ(machine.NormalizedTime(0), 1.0f);
}

TEST_F(AnimationStateMachineTest, TheFirstStateOfEachLayerIsCurrentFromCreationAndSkipsThatFrame) {
    SceneObject& object = world.scene.CreateObject("Machine");
    // Kept inactive while it is authored, so that the activation can happen inside a frame, ahead
    // of that frame's advance.
    object.SetActive(false);
    auto& machine = object.Add<AnimationStateMachine>();
    Author(machine, machineFields);
    EXPECT_EQ(machine.CurrentState(0), "IDLE");
    EXPECT_EQ(machine.CurrentState(1), "CALM");

    world.Frame([&] { object.SetActive(true); });
    EXPECT_EQ(machine.NormalizedTime(1), 0.0f);
    // 30 frames are 0.5 s, which is half of the 1 s CALM but a quarter of the 2 s IDLE. Each layer
    // divides by the length of its own state.
    world.Frames(30);
    EXPECT_FLOAT_EQ(machine.NormalizedTime(1), 0.5f);
    EXPECT_FLOAT_EQ(machine.NormalizedTime(0), 0.25f);
}

TEST_F(AnimationStateMachineTest, PlayingTheCurrentStateByDefaultLetsItGoOn) {
    AnimationStateMachine& machine = MakeMachine();
    world.Frame([&] { machine.Play("MOTOR"); });
    world.Frames(30);
    // This is the 31st frame after the first play. With no start time given, the current state is
    // left alone and the frame advances it as usual, hence 31/60.
    world.Frame([&] { machine.Play("MOTOR"); });
    EXPECT_EQ(machine.CurrentState(0), "MOTOR");
    EXPECT_FLOAT_EQ(machine.NormalizedTime(0), 31.0f / 60) << "it was not restarted";
}

TEST_F(AnimationStateMachineTest, PlayingWithAStartTimeRestartsEvenTheCurrentState) {
    AnimationStateMachine& machine = MakeMachine();
    world.Frame([&] { machine.Play("MOTOR"); });
    world.Frames(30);
    world.Frame([&] { machine.Play("MOTOR", 0, 0.0f); });
    EXPECT_EQ(machine.NormalizedTime(0), 0.0f);
    // The start time is in normalized units. From 0.75, the 15 frames below add 0.25 s of a 1 s
    // state and reach 1.0.
    world.Frame([&] { machine.Play("MOTOR", 0, 0.75f); });
    EXPECT_FLOAT_EQ(machine.NormalizedTime(0), 0.75f);
    world.Frames(15);
    EXPECT_FLOAT_EQ(machine.NormalizedTime(0), 1.0f);
}

TEST_F(AnimationStateMachineTest, PlayingAnotherStateStartsItFromTheStart) {
    AnimationStateMachine& machine = MakeMachine();
    world.Frame([&] { machine.Play("MOTOR"); });
    world.Frames(30);
    world.Frame([&] { machine.Play("HIT"); });
    EXPECT_EQ(machine.CurrentState(0), "HIT");
    EXPECT_EQ(machine.NormalizedTime(0), 0.0f);
}

TEST_F(AnimationStateMachineTest, ByDefaultTheFirstLayerHoldingTheNameIsPlayed) {
    AnimationStateMachine& machine = MakeMachine();
    // Both layers hold a HIT, so CALM staying current on layer 1 shows that the search stops at
    // the first match.
    world.Frame([&] { machine.Play("HIT"); });
    EXPECT_EQ(machine.CurrentState(0), "HIT");
    EXPECT_EQ(machine.CurrentState(1), "CALM");

    world.Frame([&] { machine.Play("HIT", 1, 0.0f); });
    EXPECT_EQ(machine.CurrentState(1), "HIT");
}

TEST_F(AnimationStateMachineTest, AStateWithANextHandsOverWhenItsTimeReachesOne) {
    AnimationStateMachine& machine = MakeMachine();
    world.Frame([&] { machine.Play("HIT"); });
    // HIT lasts 0.5 s, or 30 frames, so 29 frames leave it one short of the hand-over.
    world.Frames(29);
    EXPECT_EQ(machine.CurrentState(0), "HIT");
    EXPECT_FLOAT_EQ(machine.NormalizedTime(0), 29.0f / 30);

    // The 30th frame reaches 1, and the change to IDLE is visible at the end of that same frame,
    // with no time carried over.
    world.Frame();
    EXPECT_EQ(machine.CurrentState(0), "IDLE");
    EXPECT_EQ(machine.NormalizedTime(0), 0.0f) << "the next state starts from 0";
    world.Frames(60);
    EXPECT_FLOAT_EQ(machine.NormalizedTime(0), 0.5f);
}

TEST_F(AnimationStateMachineTest, StatesWithoutANextStayCurrentAndTheirTimeGrowsPastOne) {
    AnimationStateMachine& machine = MakeMachine();
    // 240 frames are 4 s, two rounds of the 2 s IDLE. Looping does not wrap the time back to 0.
    world.Frames(240);
    EXPECT_EQ(machine.CurrentState(0), "IDLE") << "looping";
    EXPECT_FLOAT_EQ(machine.NormalizedTime(0), 2.0f);
    world.Frame([&] { machine.Play("MOTOR"); });
    world.Frames(150);
    EXPECT_EQ(machine.CurrentState(0), "MOTOR");
    EXPECT_FLOAT_EQ(machine.NormalizedTime(0), 2.5f);
}

TEST_F(AnimationStateMachineTest, AnUnknownStateIsReportedNamingTheObjectAndChangesNothing) {
    AnimationStateMachine& machine = MakeMachine();
    world.Frame([&] { machine.Play("MOTOR"); });
    world.Frames(6);
    {
        CapturedErrors errors;
        // Without a layer the message speaks of any layer. MOTOR does exist, but only on layer 0,
        // so asking for it on layer 1 is reported with that layer's number.
        machine.Play("JUMP");
        machine.Play("MOTOR", 1, 0.0f);
        EXPECT_THAT(errors.Lines(),
                    ::testing::ElementsAre("misuse: the animation state machine on 'Machine' has "
                                           "no state 'JUMP' on any layer",
                                           "misuse: the animation state machine on 'Machine' has "
                                           "no state 'MOTOR' on layer 1"));
    }
    EXPECT_EQ(machine.CurrentState(0), "MOTOR");
    EXPECT_EQ(machine.CurrentState(1), "CALM");
    // Six frames ran before the bad plays and one runs here, so 7/60 shows that the time was
    // neither reset nor held up.
    world.Frame();
    EXPECT_FLOAT_EQ(machine.NormalizedTime(0), 7.0f / 60) << "the bad plays restarted nothing";
}

TEST_F(AnimationStateMachineTest, ALayerOutOfRangeIsReportedAndReadsAsNothing) {
    AnimationStateMachine& machine = MakeMachine();
    CapturedErrors errors;
    // The machine has layers 0 and 1, so 2 is one past the end, -1 lies before the start and 5 is
    // far outside. HIT is a valid name, which leaves the layer as the only mistake in the play.
    EXPECT_EQ(machine.NormalizedTime(2), 0.0f);
    EXPECT_EQ(machine.CurrentState(-1), "");
    machine.Play("HIT", 5);
    EXPECT_EQ(errors.Lines().size(), 3u);
    for (const std::string& line : errors.Lines()) {
        EXPECT_THAT(line, ::testing::StartsWith("misuse: "));
        EXPECT_THAT(line, ::testing::HasSubstr("'Machine'"));
    }
    EXPECT_EQ(machine.CurrentState(0), "IDLE");
}

TEST_F(AnimationStateMachineTest, OnlyEnabledMachinesOnActiveObjectsAdvance) {
    AnimationStateMachine& disabled = MakeMachine();
    AnimationStateMachine& hidden = MakeMachine();
    AnimationStateMachine& running = MakeMachine();
    world.Frames(30);

    // One machine is switched off by its own flag and one through its object. Both must drop out
    // of the count, which leaves only the running one.
    disabled.SetEnabled(false);
    hidden.Object().SetActive(false);
    EXPECT_EQ(world.stateMachines.Count(), 1u);
    world.Frames(30);
    EXPECT_FLOAT_EQ(disabled.NormalizedTime(1), 0.5f);
    EXPECT_FLOAT_EQ(hidden.NormalizedTime(1), 0.5f);
    EXPECT_FLOAT_EQ(running.NormalizedTime(1), 1.0f);

    disabled.SetEnabled(true);
    hidden.Object().SetActive(true);
    // The two stopped machines resume from 0.5 and reach 1.0 in 30 frames, so the frame after the
    // return is already counted.
    world.Frames(30);
    EXPECT_FLOAT_EQ(disabled.NormalizedTime(1), 1.0f) << "it goes on where it was";
    EXPECT_FLOAT_EQ(hidden.NormalizedTime(1), 1.0f) << "it goes on where it was";
}

TEST_F(AnimationStateMachineTest, ADestroyedMachineLeavesTheScheduler) {
    AnimationStateMachine& machine = MakeMachine();
    MakeMachine();
    EXPECT_EQ(world.stateMachines.Count(), 2u);
    // The destruction is asked for inside a frame, and the machine has left the list by the time
    // that frame is over. The reference is not used again.
    world.Frame([&] { world.scene.Destroy(machine.Object()); });
    EXPECT_EQ(world.stateMachines.Count(), 1u);
    world.Frames(2);
    world.scene.DestroyAll();
    EXPECT_EQ(world.stateMachines.Count(), 0u);
}

TEST_F(AnimationStateMachineTest, ClearingForgetsEveryListedMachine) {
    AnimationStateMachine& machine = MakeMachine();
    world.stateMachines.Clear();
    EXPECT_EQ(world.stateMachines.Count(), 0u);
    // The machine is still enabled, but it is no longer listed, so 30 frames leave its time at 0.
    world.Frames(30);
    EXPECT_EQ(machine.NormalizedTime(1), 0.0f);
    // Disabling a machine that the scheduler has already forgotten must leave the count at 0.
    machine.SetEnabled(false);
    EXPECT_EQ(world.stateMachines.Count(), 0u);
}

TEST_F(AnimationStateMachineTest, AdvancingAllocatesNothing) {
    world.Frames(1);
    {
        const HeapCounter heap;
        world.stateMachines.Advance();
        EXPECT_EQ(heap.Allocations(), 0u) << "with nothing to advance";
    }
    AnimationStateMachine& machine = MakeMachine();
    world.Frame([&] { machine.Play("HIT"); });
    // Counting starts after the machine is made and HIT is played, so their allocations are left
    // out.
    const HeapCounter heap;
    // HIT ends after 30 of the 40 rounds, so the hand-over to IDLE falls inside the measured part.
    // The clock and the scheduler are called directly to keep the rest of a frame out of the
    // count.
    for (int frame = 0; frame < 40; ++frame) {
        world.clock.Advance(1.0f / 60);
        world.stateMachines.Advance();
    }
    EXPECT_EQ(heap.Allocations(), 0u) << "with machines, a hand-over included";
    EXPECT_EQ(machine.CurrentState(0), "IDLE");
}

}  // namespace
}  // namespace engine
