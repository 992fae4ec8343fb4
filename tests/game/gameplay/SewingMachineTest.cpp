/*
 * Tests the sewing machine together with a real level object, from its delayed appearance to its
 * shrinking away after the last stitch. A tap starts a move to the level object's current target;
 * the arrival plays HIT and fires SignalSewingEnded, on which the level object shows a stitch
 * point and moves its target on. Undo reaches both objects, so several tests depend on which of
 * them acts first. Time is counted in frames of 1/60 s, and the level is staged once the game has
 * started.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/math/Rotation.h"
#include "engine/math/Vector.h"
#include "engine/reactive/ObservableValue.h"
#include "tests/game/gameplay/LevelFixture.h"
#include "tests/support/HeapCounter.h"

namespace knitting {
namespace {

using testing::BuiltLevelObject;
using testing::LevelFixture;
using testing::RecordingCheck;

// For positions reached by a move. Tests that expect no movement at all compare exactly instead.
constexpr float Tolerance = 1e-5f;

class SewingMachineTest : public LevelFixture {
protected:
    // A machine and a level object with three stitch points, the phase at SEWING and the object
    // staged, the machine not shown yet.
    void StartSewing() {
        // The machine exists before Start, which hides it; the 1.5 s until it shows then run from
        // the phase change.
        AddCamera();
        level = AddLevelObject("Beanie Hat", 2, 3);
        AddSewingMachine();
        game.Start();
        game.SetPhase(MechanicState::SEWING);
        Stage(level);
    }
    void ShowMachine() {
        StartSewing();
        // 1.5 s at 60 frames a second.
        game.Frames(90);
        ASSERT_TRUE(machineObject->ActiveSelf());
    }
    // T for stitch point `index`: 0.04 above it along the machine's first child's up.
    engine::Vec3 AboveStitch(int index) const {
        return level.StitchPoint(index).Transform().Position() +
               0.04f * machineObject->Child(0)->Transform().Up();
    }
    engine::Vec3 MachineAt() const { return machineObject->Transform().Position(); }
    BuiltLevelObject level;
};

TEST_F(SewingMachineTest, ItHidesAtCreationAndShowsExactlyOneAndAHalfSecondsIntoSewing) {
    AddCamera();
    level = AddLevelObject("Beanie Hat", 2, 3);
    AddSewingMachine();
    game.Start();
    EXPECT_FALSE(machineObject->ActiveSelf());
    // Half a second outside SEWING, which must not count towards the delay.
    game.Frames(30);
    EXPECT_FALSE(machineObject->ActiveSelf()) << "only SEWING shows it";

    game.SetPhase(MechanicState::SEWING);
    Stage(level);
    const engine::Vec3 authored = MachineAt();
    // Pressed while hidden. Had it been kept, the 20 frames after the machine shows would cover
    // the whole move and its report.
    game.touch.Tap();
    // 89 frames are 1.48 s, one frame short of the delay.
    game.Frames(89);
    EXPECT_FALSE(machineObject->ActiveSelf());
    game.Frame();
    EXPECT_TRUE(machineObject->ActiveSelf());
    game.Frames(20);
    EXPECT_EQ(MachineAt(), authored) << "a press while hidden is not kept";
    EXPECT_EQ(Count("SewingEnded"), 0);
}

TEST_F(SewingMachineTest, APressMovesItAboveTheNextStitchInAQuarterSecondWhereItHitsAndReports) {
    AddCamera();
    level = AddLevelObject("Beanie Hat", 2, 3);
    AddSewingMachine();
    // The offset follows the first child's up direction, whatever it is.
    machineObject->Child(0)->Transform().SetLocalEuler({0.0f, 0.0f, 90.0f});
    game.Start();
    game.SetPhase(MechanicState::SEWING);
    Stage(level);
    game.Frames(90);

    game.touch.Tap();
    // The frame of the press and 14 more; the move needs 15 frames after the press, so it arrives
    // on the next one.
    game.Frames(15);
    EXPECT_EQ(Count("SewingEnded"), 0);
    game.Frame();
    EXPECT_EQ(Count("SewingEnded"), 1);
    EXPECT_NEAR(engine::Distance(MachineAt(), level.StitchPoint(0).Transform().Position() +
                                                  engine::Vec3{-0.04f, 0.0f, 0.0f}),
                0.0f, Tolerance);
    EXPECT_EQ(animator->CurrentState(0), "HIT");
    // The level object has answered the machine's report within the same frame.
    EXPECT_TRUE(level.StitchPoint(0).ActiveSelf());
}

TEST_F(SewingMachineTest, APressOverTheInterfaceOrDuringAMoveIsLost) {
    ShowMachine();
    game.interface.pointerOverElement = true;
    game.touch.Tap();
    // Longer than the 16 frames a press needs to arrive, so an accepted one would have been
    // reported.
    game.Frames(30);
    EXPECT_EQ(Count("SewingEnded"), 0);

    game.interface.pointerOverElement = false;
    game.touch.Tap();
    game.Frames(5);
    // Falls five frames into the first move. The 40 frames that follow would be enough for a
    // queued second move to arrive and report as well.
    game.touch.Tap();
    game.Frames(40);
    EXPECT_EQ(Count("SewingEnded"), 1) << "not queued either";
    EXPECT_NEAR(engine::Distance(MachineAt(), AboveStitch(0)), 0.0f, Tolerance);
}

TEST_F(SewingMachineTest, EveryStitchRestartsTheHit) {
    ShowMachine();
    SewOnce();
    ASSERT_EQ(animator->CurrentState(0), "HIT");
    // HIT lasts 0.2 s, or 12 frames, so 20 are enough for it to hand over to IDLE.
    game.Frames(20);
    EXPECT_EQ(animator->CurrentState(0), "IDLE") << "HIT hands over when it ends";

    SewOnce();
    EXPECT_EQ(Count("SewingEnded"), 2);
    EXPECT_EQ(animator->CurrentState(0), "HIT");
    EXPECT_EQ(animator->NormalizedTime(0), 0.0f) << "played again from its start";
}

TEST_F(SewingMachineTest, TheLastStitchStopsTheMachineWhichShrinksAwayStillShown) {
    ShowMachine();
    // The level object has three stitch points, so the third arrival ends sewing.
    for (int i = 0; i < 3; ++i) SewOnce();
    ASSERT_EQ(game.Phase(), MechanicState::UI);
    EXPECT_FALSE(machine->Enabled());
    EXPECT_TRUE(machineObject->ActiveSelf());
    const engine::Vec3 stoppedAt = MachineAt();

    // The shrink takes 30 frames. Halfway, cubic ease-in gives 0.5 cubed = 0.125, which leaves a
    // scale of 0.875.
    game.Frames(15);
    EXPECT_NEAR(machineObject->Transform().LocalScale().x, 1.0f - 0.125f, Tolerance)
        << "cubic ease-in, halfway";
    EXPECT_EQ(animator->CurrentState(0), "IDLE") << "its state machine kept running";
    game.Frames(15);
    EXPECT_EQ(machineObject->Transform().LocalScale(), engine::Vec3{0.0f});
    EXPECT_TRUE(machineObject->ActiveSelf());

    game.touch.Tap();
    game.Bus().Fire(SignalUndo{});
    // Covers both a press move of 16 frames and an undo glide of 6.
    game.Frames(20);
    EXPECT_EQ(MachineAt(), stoppedAt) << "no press and no undo moves it now";
}

// On an undo the machine reads the target before the level object steps it back, so it glides
// above the point that was next before the undo.
TEST_F(SewingMachineTest, UndoGlidesToTheNextStitchReadBeforeTheLevelObjectStepsBack) {
    ShowMachine();
    game.Bus().Fire(SignalUndo{});
    game.Frames(5);
    EXPECT_GT(engine::Distance(MachineAt(), AboveStitch(0)), Tolerance);
    game.Frame();
    EXPECT_NEAR(engine::Distance(MachineAt(), AboveStitch(0)), 0.0f, Tolerance)
        << "with nothing sewn, to stitch point 0 in 0.1 s";

    SewOnce();
    SewOnce();
    ASSERT_EQ(level.ShownStitchPoints(), 2);
    // Points 0 and 1 are sewn, so the target is 2. The machine glides there, then point 1 is
    // hidden and becomes the target, which the next stitch goes to.
    game.Bus().Fire(SignalUndo{});
    game.Frames(6);
    EXPECT_NEAR(engine::Distance(MachineAt(), AboveStitch(2)), 0.0f, Tolerance);
    EXPECT_EQ(level.ShownStitchPoints(), 1);

    SewOnce();
    EXPECT_NEAR(engine::Distance(MachineAt(), AboveStitch(1)), 0.0f, Tolerance);
    EXPECT_TRUE(level.StitchPoint(1).ActiveSelf());
}

TEST_F(SewingMachineTest, UndoDuringAMoveLeavesItsArrivalToShowTheHiddenStitchAgain) {
    ShowMachine();
    SewOnce();
    // This move heads for point 1. The undo hides point 0 on the way, and the arrival above point
    // 1 then shows point 0, the first one hidden.
    game.touch.Tap();
    game.Frames(5);
    game.Bus().Fire(SignalUndo{});
    EXPECT_EQ(level.ShownStitchPoints(), 0);
    game.Frames(15);
    EXPECT_EQ(Count("SewingEnded"), 2);
    EXPECT_TRUE(level.StitchPoint(0).ActiveSelf());
    EXPECT_EQ(level.ShownStitchPoints(), 1);
    EXPECT_NEAR(engine::Distance(MachineAt(), AboveStitch(1)), 0.0f, Tolerance);
}

TEST_F(SewingMachineTest, WaitingForAPressAllocatesNothing) {
    ShowMachine();
    SewOnce();
    // Lets HIT end and hand over to IDLE, so the measured frames are pure waiting.
    game.Frames(30);
    engine::testing_support::HeapCounter heap;
    game.Frames(10);
    EXPECT_EQ(heap.Allocations(), 0u);
}

TEST_F(SewingMachineTest, UndoWhileHiddenDoesNothing) {
    StartSewing();
    const engine::Vec3 authored = MachineAt();
    game.Bus().Fire(SignalUndo{});
    // Runs five frames past the showing, so a glide that was held back would already have moved
    // the machine.
    game.Frames(95);
    EXPECT_EQ(MachineAt(), authored);
}

// Covers two ways of having no target: no observable published, and one that holds an empty
// handle. Neither may leave the machine stuck in a move.
TEST_F(SewingMachineTest, WithNoLevelObjectToSewOnThereIsNoMoveAndNoGlide) {
    AddCamera();
    level = AddLevelObject("Beanie Hat", 2, 3);
    AddSewingMachine();
    game.Start();
    game.SetPhase(MechanicState::SEWING);
    game.Frames(90);
    const engine::Vec3 authored = MachineAt();

    game.touch.Tap();  // nothing published
    game.Frames(20);
    game.Observables().CurrentLevelObject =
        std::make_unique<engine::ObservableValue<engine::Live<LevelObject>>>(
            engine::Live<LevelObject>());
    game.touch.Tap();  // published, holding nothing
    game.Bus().Fire(SignalUndo{});
    game.Frames(20);
    EXPECT_EQ(MachineAt(), authored);
    EXPECT_EQ(Count("SewingEnded"), 0);

    Stage(level);
    SewOnce();
    EXPECT_EQ(Count("SewingEnded"), 1) << "the lost presses left the machine free to move";
}

TEST_F(SewingMachineTest, WithoutAStateMachineTheStitchIsStillReported) {
    AddCamera();
    level = AddLevelObject("Beanie Hat", 2, 3);
    // Built by hand because AddSewingMachine would add the model with the state machine. The
    // needle is still needed as the first child that gives the up direction.
    machineObject = &game.Object("Sewing Machine", nullptr, {0.6f, 1.6f, 0.5f});
    game.Object("Needle", machineObject);
    machine = &game.Add<SewingMachine>(*machineObject);
    game.Start();
    game.SetPhase(MechanicState::SEWING);
    Stage(level);
    game.Frames(90);
    SewOnce();
    EXPECT_EQ(Count("SewingEnded"), 1);
}

TEST_F(SewingMachineTest, ContentNeedsAFirstChildAndAStateMachineOnAnActiveObject) {
    AddSewingMachine();
    RecordingCheck authored;
    engine::Reflect::Validate(*machine, authored);
    EXPECT_TRUE(authored.failed.empty());

    // The state machine is still there but sits on an inactive object, which counts as having
    // none: one failure.
    machineObject->Child(1)->SetActive(false);  // the model with the state machine
    RecordingCheck hiddenModel;
    engine::Reflect::Validate(*machine, hiddenModel);
    EXPECT_EQ(hiddenModel.failed, std::vector<std::string>{""});

    // Has neither a child nor a state machine, so both rules fail and are reported separately.
    SewingMachine& bare = game.Add<SewingMachine>(game.Object("Bare Machine"));
    RecordingCheck nothing;
    engine::Reflect::Validate(bare, nothing);
    EXPECT_EQ(nothing.failed, (std::vector<std::string>{"", ""}));
}

}  // namespace
}  // namespace knitting
