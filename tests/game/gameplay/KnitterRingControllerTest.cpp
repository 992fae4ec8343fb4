/*
 * Fires movement and undo signals at a ring stack and checks, frame by frame, which batches of
 * rings come and go, where the rings lie and when the phase changes. `RingStack` builds the
 * machine, its slots and the level table; a test adjusts the table, calls `Start`, then alternates
 * signals with frames. New rings exist as soon as a knit step's `Fire` returns, whereas layouts,
 * the undo's wait and the change to SEWING run on the game clock at 60 frames a second, so frame
 * counts stand for delays. Where a test must tell which step was counted, the batch sizes differ,
 * and the number of rings gives the answer.
 */
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/events/EventBus.h"
#include "engine/math/Rotation.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Live.h"
#include "engine/scene/SceneObject.h"
#include "game/gameplay/KnitterRingController.h"
#include "game/state/GameObservables.h"
#include "game/state/MechanicManager.h"
#include "game/state/SettingKey.h"
#include "game/state/Signals.h"
#include "tests/game/gameplay/GameplayHarness.h"
#include "tests/game/gameplay/Near.h"

namespace knitting {
namespace {

using engine::Vec3;
using testing::Author;
using testing::GameplayHarness;
using testing::Near;

constexpr engine::Color Rose{0.93f, 0.55f, 0.63f, 1.0f};
constexpr engine::Color Navy{0.12f, 0.18f, 0.4f, 1.0f};
constexpr engine::Color Undyed{0.9f, 0.9f, 0.88f, 1.0f};
// The local pose of a ring at the moment it is added, before its animation has moved it. The z
// scale of 0 makes it flat; the slots have a z scale of 1, so a ring gains its depth on the way.
const Vec3 NewRingPosition{0.0f, 0.0f, 0.00308f};
const Vec3 NewRingScale{1.17f, 1.17f, 0.0f};
const Vec3 MachinePosition{0.3f, 0.2f, -0.1f};

// Ring slot i: further back along the machine's axis, and smaller, with each slot.
Vec3 SlotPosition(int i) {
    // Local to the slots' parent: slot 2 lies at z = -0.05.
    return {0.0f, 0.0f, -0.025f * static_cast<float>(i)};
}
// Slot 2 has a scale of 0.97 and slot 23 one of 0.655, across the axis; the scale along it stays
// 1.
Vec3 SlotScale(int i) {
    const float scale = 1.0f - 0.015f * static_cast<float>(i);
    return {scale, scale, 1.0f};
}

// The ring-stack half of a knitting machine, driven by firing the rotor's events directly. The
// stack reads the level table in its creation callback, so tests set the levels and the stored
// level between building and `Start`.
struct RingStack {
    // `apart`: the rings and their slots are objects of their own, outside the machine.
    explicit RingStack(int slots = 24, bool apart = false) {
        // Six steps of three rings, 18 in all, the same in each level so that the stored level
        // makes no difference by default.
        for (auto& level : game.levels) level.RingCounts = {3, 3, 3, 3, 3, 3};
        machine = &game.Object("Knitting Machine", nullptr, MachinePosition);
        ringParent = &game.Object("Rings", apart ? nullptr : machine);
        slotParent = &game.Object("Ring Slots", apart ? nullptr : machine);
        // Child order is slot order, which `Child(0)` below and the stack's layout rely on.
        for (int i = 0; i < slots; ++i) {
            engine::SceneObject& slot =
                game.Object("Ring Slot " + std::to_string(i), slotParent, SlotPosition(i));
            slot.Transform().SetLocalScale(SlotScale(i));
        }
        // Slot 0 doubles as the template for new rings. Its quarter turn, its inactive state and
        // its yarn material are there so that a test can see what a clone takes over and what it
        // changes. With no slots there is no child to prepare.
        if (slots > 0) {
            engine::SceneObject& slot0 = *slotParent->Child(0);
            slot0.Transform().SetLocalEuler({90.0f, 0.0f, 0.0f});
            slot0.SetActive(false);
            slot0.Add<engine::MeshRenderer>().SetSharedMaterial(yarn);
        }
        yarn->SetMainColor(Undyed);
        // The references are authored after the behaviour is added but before `Start`, so they are
        // in place when its creation callback runs.
        stack = &game.Add<KnitterRingController>(*machine);
        Author(*stack, "_ringParent", engine::Live<engine::SceneObject>(*ringParent));
        Author(*stack, "_dummyRingParent", engine::Live<engine::SceneObject>(*slotParent));
    }
    // Writes the counts to every level, so they apply whichever record the stack reads.
    void SetRingCounts(std::vector<std::int32_t> ringCounts) {
        for (auto& level : game.levels) level.RingCounts = ringCounts;
    }
    // Leaves the game in KNIT with Rose as the current colour, so a test's first knit step adds
    // Rose rings.
    void Start() {
        game.Start();
        game.SetPhase(MechanicState::KNIT);
        game.Observables().ChangeCurrentColorType(Rose);
    }

    void KnitStep() { game.Bus().Fire(SignalMovementStarted{}); }
    void RunEnded() { game.Bus().Fire(SignalMovementEnded{}); }
    void Undo() { game.Bus().Fire(SignalUndo{}); }
    // Knit steps whose runs each end a frame after they start; the last ends in the current
    // frame.
    void Knit(int steps) {
        // Takes 2 * steps - 1 frames: one inside each run and one between runs. `Knit(5)` takes 9.
        // No frame follows the last end, so a test can count the delay to SEWING from there.
        for (int i = 0; i < steps; ++i) {
            if (i > 0) game.Frame();
            KnitStep();
            game.Frame();
            RunEnded();
        }
    }

    int Rings() const { return ringParent->ChildCount(); }
    engine::SceneObject& Ring(int index) const { return *ringParent->Child(index); }
    // Reads the ring's own material; the shared `yarn` keeps its colour whatever the rings are
    // dyed.
    engine::Color ColourOf(int index) const {
        return Ring(index).Get<engine::MeshRenderer>()->OwnMaterial().MainColor();
    }
    ::testing::AssertionResult AtSlot(int index, int slot) const {
        // Compares local values, so the result holds wherever the machine stands or has been
        // lifted to. A mismatch returns early with the ring and slot added to the message.
        const engine::Transform& ring = Ring(index).Transform();
        if (auto result = Near(ring.LocalPosition(), SlotPosition(slot)); !result)
            return result << " (position of ring " << index << ", slot " << slot << ")";
        if (auto result = Near(ring.LocalScale(), SlotScale(slot)); !result)
            return result << " (scale of ring " << index << ", slot " << slot << ")";
        return ::testing::AssertionSuccess();
    }

    GameplayHarness game;
    std::shared_ptr<engine::Material> yarn = std::make_shared<engine::Material>("yarn");
    // The scene in `game` owns these objects; the pointers are plain and do not notice when one is
    // destroyed.
    engine::SceneObject* machine = nullptr;
    engine::SceneObject* ringParent = nullptr;
    engine::SceneObject* slotParent = nullptr;
    KnitterRingController* stack = nullptr;
};

constexpr int StepFrames = 90;  // 1.5 s

TEST(KnitterRingControllerTest, AKnitStepAddsItsBatchAtTheFrontAndLaysEveryRingOutLinearly) {
    RingStack machine;
    machine.SetRingCounts({3, 2, 3, 3, 3, 3});
    machine.Start();

    // No frame runs between the step and the checks below, so they see the rings exactly as they
    // were added.
    machine.KnitStep();
    ASSERT_EQ(machine.Rings(), 3);
    const engine::Quat slotRotation = machine.slotParent->Child(0)->Transform().Rotation();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const engine::SceneObject& ring = machine.Ring(i);
        EXPECT_TRUE(ring.ActiveSelf()) << "cloned from the inactive slot 0, then activated";
        EXPECT_TRUE(Near(ring.Transform().LocalPosition(), NewRingPosition));
        EXPECT_TRUE(Near(ring.Transform().LocalScale(), NewRingScale));
        // A quaternion and its negation are the same rotation, hence the absolute value: 1 means
        // equal, whichever sign comes out.
        EXPECT_NEAR(std::abs(glm::dot(ring.Transform().Rotation(), slotRotation)), 1.0f, 1e-5f);
        EXPECT_TRUE(Near(machine.ColourOf(i), Rose));
    }
    EXPECT_FALSE(machine.slotParent->Child(0)->ActiveSelf());
    EXPECT_TRUE(Near(machine.yarn->MainColor(), Undyed)) << "each ring dyes its own material";

    // After 45 of 90 frames a linear move is exactly halfway: ring 2 is at z = (0.00308 - 0.05) /
    // 2 = -0.02346. An eased move would be elsewhere.
    machine.game.Frames(StepFrames / 2);
    EXPECT_TRUE(Near(machine.Ring(2).Transform().LocalPosition(),
                     (NewRingPosition + SlotPosition(2)) * 0.5f));
    machine.game.Frames(StepFrames / 2);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(machine.AtSlot(i, i));

    // The change of colour reaches the next batch; rings already knitted keep Rose.
    machine.game.Observables().ChangeCurrentColorType(Navy);
    machine.KnitStep();
    machine.game.Frames(StepFrames);
    ASSERT_EQ(machine.Rings(), 5);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(machine.AtSlot(i, i)) << "the older batch moved two slots on";
        EXPECT_TRUE(Near(machine.ColourOf(i), i < 2 ? Navy : Rose));
    }
}

TEST(KnitterRingControllerTest, UndoTakesTheLatestBatchAtOnceAndReturnsTheRestATenthLater) {
    RingStack machine;
    machine.SetRingCounts({3, 2, 4, 3, 3, 3});
    machine.Start();
    machine.KnitStep();
    machine.game.Frames(StepFrames);
    machine.KnitStep();
    machine.game.Frames(StepFrames);
    // New rings go in front, so after batches of 3 and 2 the rings 0 and 1 are the newest and ring
    // 2 is the first of the older batch.
    const engine::Live<engine::SceneObject> newest(machine.Ring(0));
    const engine::Live<engine::SceneObject> older(machine.Ring(2));

    machine.Undo();
    EXPECT_FALSE(newest) << "destroyed before the undo's firing returns";
    EXPECT_TRUE(older);
    // First of the six frames that make up the 0.1 s; four more follow, then the one that re-lays
    // the rings.
    machine.game.Frame();
    ASSERT_EQ(machine.Rings(), 3);
    machine.game.Frames(4);
    EXPECT_TRUE(machine.AtSlot(0, 2)) << "the re-layout waits 0.1 s";
    machine.game.Frame();
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(machine.AtSlot(i, i)) << "at once, after 6 frames";

    machine.Undo();
    machine.game.Frames(10);
    EXPECT_EQ(machine.Rings(), 3) << "one undo per knit step";

    // With the count back at 1 this step reads the second entry: 3 + 2 = 5 rings. A count still at
    // 2 would read the third entry and give 3 + 4 = 7.
    machine.KnitStep();
    EXPECT_EQ(machine.Rings(), 5) << "the count went back by one: step 2 again";
}

TEST(KnitterRingControllerTest, AnUndoBeforeAnyKnitStepChangesNothing) {
    RingStack machine;
    machine.SetRingCounts({2, 3, 3, 3, 3, 3});
    machine.Start();
    // Had the undo moved the count, the next step would not read the first entry. The 2 rings
    // expected below, unlike the 3 of the other entries, show that it did.
    machine.Undo();
    machine.game.Frames(10);
    EXPECT_EQ(machine.Rings(), 0);
    machine.KnitStep();
    EXPECT_EQ(machine.Rings(), 2) << "the count never drops below 0";
}

// Starting an animation stops none: the undo's instant re-layout is followed by the rest of the
// step's 1.5 s animations, which pull the older rings back to the slots the step gave them.
TEST(KnitterRingControllerTest, AnUndoInsideAStepsLayoutLeavesTheOlderRingsOnThatStepsSlots) {
    RingStack machine;
    machine.SetRingCounts({3, 2, 3, 3, 3, 3});
    machine.Start();
    machine.KnitStep();
    machine.game.Frames(StepFrames);
    machine.KnitStep();
    // The undo comes 10 frames into the second step's layout, so its re-layout falls at frame 16,
    // while the step's animations run on to frame 90. The older rings were given slots 2 to 4, and
    // that is where they end.
    machine.game.Frames(10);
    machine.Undo();
    machine.game.Frames(StepFrames - 10);
    ASSERT_EQ(machine.Rings(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(machine.AtSlot(i, i + 2));
}

TEST(KnitterRingControllerTest, SewingComesATwentiethAfterTheSixthRunEndsAndTheMachineLifts) {
    RingStack machine;
    machine.Start();
    machine.Knit(5);
    machine.game.Frames(30);
    EXPECT_EQ(machine.game.Phase(), MechanicState::KNIT) << "five runs are not enough";

    machine.Knit(1);
    // The delay of 0.05 s is three frames: still KNIT after two, SEWING on the third.
    machine.game.Frames(2);
    EXPECT_EQ(machine.game.Phase(), MechanicState::KNIT);
    machine.game.Frame();
    EXPECT_EQ(machine.game.Phase(), MechanicState::SEWING);

    // The lift begins 0.2 s later, eased by the library's default curve (quadratic ease-out).
    machine.game.Frames(12 + 60);
    // Twelve frames are the wait and 60 are half of a 2 s lift. Quadratic ease-out gives 1 - (1 -
    // 0.5)^2 = 0.75 of the way from y = 0.2 to y = 5, so y = 3.8.
    EXPECT_NEAR(machine.machine->Transform().Position().y, 0.2f + 4.8f * 0.75f, 1e-4f);
    machine.game.Frames(60);
    EXPECT_TRUE(Near(machine.machine->Transform().Position(), {0.3f, 5.0f, -0.1f}));
    EXPECT_TRUE(machine.machine->ActiveSelf());
    EXPECT_EQ(machine.Rings(), 18);
}

TEST(KnitterRingControllerTest, AnUndoMoreThanATenthBeforeTheSixthEndCostsOneMoreKnitStep) {
    RingStack machine;
    machine.Start();
    machine.Knit(5);
    machine.game.Frame();
    machine.KnitStep();
    machine.Undo();
    // Six frames let the undo's 0.1 s pass, so the count is back at 5 when the sixth run ends, and
    // that end brings no SEWING. The 30 frames afterwards are far more than the three it would
    // take.
    machine.game.Frames(6);
    machine.RunEnded();
    machine.game.Frames(30);
    EXPECT_EQ(machine.game.Phase(), MechanicState::KNIT);

    machine.Knit(1);
    machine.game.Frames(3);
    EXPECT_EQ(machine.game.Phase(), MechanicState::SEWING);
    EXPECT_EQ(machine.Rings(), 18);
}

TEST(KnitterRingControllerTest, TheFirstUndoAfterTheSixthEndTakesOnlyThatBatchAndSewingStillComes) {
    RingStack machine;
    // The sixth batch has 4 rings and the others 3, so going from 19 to 15 can only mean that the
    // sixth went and nothing else.
    machine.SetRingCounts({3, 3, 3, 3, 3, 4});
    machine.Start();
    machine.Knit(6);
    machine.Undo();
    // SEWING is due three frames after the run's end, before the undo's six-frame wait is over.
    machine.game.Frames(3);
    EXPECT_EQ(machine.game.Phase(), MechanicState::SEWING);
    EXPECT_EQ(machine.Rings(), 15);
    machine.Undo();
    machine.game.Frames(10);
    EXPECT_EQ(machine.Rings(), 15);
}

// A press in the 0.05 s between the sixth run's end and SEWING starts a seventh knit step.
TEST(KnitterRingControllerTest, AKnitStepPastTheEndOfRingCountsAddsNoRingButForgetsTheLastBatch) {
    RingStack machine;
    machine.Start();
    machine.Knit(6);
    // One frame here and two after the undo make the three between the sixth run's end and SEWING,
    // so the extra step and the undo both fall inside the delay.
    machine.game.Frame();
    machine.KnitStep();
    EXPECT_EQ(machine.Rings(), 18);
    machine.Undo();
    machine.game.Frames(2);
    EXPECT_EQ(machine.game.Phase(), MechanicState::SEWING);
    machine.game.Frames(10);
    EXPECT_EQ(machine.Rings(), 18) << "the seventh step's batch, empty, is the one undone";
}

TEST(KnitterRingControllerTest, AStepWithoutRingsStillCountsAndAnUndoAfterItTakesNothingBack) {
    for (const std::int32_t count : {0, -2}) {
        SCOPED_TRACE(count);
        RingStack machine;
        machine.SetRingCounts({3, 3, 3, 3, 3, count});
        machine.Start();
        machine.Knit(5);
        machine.game.Frames(StepFrames);
        // Moves a ring off its slot; without this the check after the step would pass even if the
        // step laid nothing out.
        machine.Ring(0).Transform().SetLocalPosition({0.0f, 1.0f, 0.0f});
        machine.KnitStep();
        machine.game.Frames(StepFrames);
        EXPECT_EQ(machine.Rings(), 15);
        EXPECT_TRUE(machine.AtSlot(0, 0)) << "the step still re-lays the stack out";
        // Unlike the undo of a batch with rings, this one leaves the count at 6 even after its
        // wait, so the run end below still leads to SEWING.
        machine.Undo();
        machine.game.Frames(10);
        EXPECT_EQ(machine.Rings(), 15);
        machine.RunEnded();
        machine.game.Frames(3);
        EXPECT_EQ(machine.game.Phase(), MechanicState::SEWING) << "the count stayed at 6";
    }
}

TEST(KnitterRingControllerTest, RingsPastTheLastSlotStayWhereTheyAre) {
    // Four slots for six rings. The second step sends rings 0 to 3 to slots 0 to 3; rings 4 and 5,
    // from the first batch, have no slot of their own and stay on slots 1 and 2.
    RingStack machine(4);
    machine.Start();
    machine.KnitStep();
    machine.game.Frames(StepFrames);
    machine.KnitStep();
    machine.game.Frames(StepFrames);
    ASSERT_EQ(machine.Rings(), 6);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(machine.AtSlot(i, i));
    EXPECT_TRUE(machine.AtSlot(4, 1)) << "where the first step put it";
    EXPECT_TRUE(machine.AtSlot(5, 2));

    machine.Undo();
    machine.game.Frames(6);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(machine.AtSlot(i, i));
}

// `rings` is the size of the first batch, which names the record: 2, 3 and 4 for levels 0, 1 and
// 2. The value 3 is one past the last level, and an empty `stored` leaves the setting unwritten.
TEST(KnitterRingControllerTest, TheStoredLevelChoosesTheRecordAndAnyOtherValueReadsAsTheFirst) {
    struct Row {
        std::optional<int> stored;
        int rings;
    };
    const Row rows[] = {{std::nullopt, 2},
                        {0, 2},
                        {1, 3},
                        {2, 4},
                        {-1, 2},
                        {3, 2},
                        {std::numeric_limits<int>::min(), 2}};
    for (const Row& row : rows) {
        // The -99 is just the label in the trace for a row that stores nothing.
        SCOPED_TRACE(row.stored.value_or(-99));
        RingStack machine;
        for (int level = 0; level < 3; ++level)
            machine.game.levels[static_cast<std::size_t>(level)].RingCounts = {level + 2, 1, 1,
                                                                               1,         1, 1};
        if (row.stored) machine.game.settings.SetInt(SettingKey::LEVEL, *row.stored);
        machine.Start();
        machine.KnitStep();
        EXPECT_EQ(machine.Rings(), row.rings);
    }
}

TEST(KnitterRingControllerTest, AKnitStepDuringAnUndosWaitTakesTheCountFromBeforeTheUndo) {
    RingStack machine;
    machine.SetRingCounts({1, 2, 3, 4, 5, 6});
    machine.Start();
    machine.KnitStep();
    machine.KnitStep();
    // Takes the batch of 2 away at once, leaving 1 ring, but the count stays 2 until the wait
    // ends. The step two frames later therefore reads the third entry and adds 3 rings.
    machine.Undo();
    machine.game.Frames(2);
    machine.KnitStep();
    EXPECT_EQ(machine.Rings(), 1 + 3);
    // Completes the six frames of the undo's wait. The batches left are those of 1 and 3 rings, so
    // the count becomes 2 and the next step reads the third entry again. A count of 3 would have
    // added 4 rings.
    machine.game.Frames(4);
    machine.KnitStep();
    EXPECT_EQ(machine.Rings(), 1 + 3 + 3) << "the count ends at the number of batches, 2";
}

TEST(KnitterRingControllerTest, AMachineDestroyedBeforeTheSceneEndsIgnoresLaterEvents) {
    // A seventh count, so that a live stack would add rings even on a seventh step.
    RingStack machine(24, true);
    machine.SetRingCounts({3, 3, 3, 3, 3, 3, 3});
    machine.Start();
    machine.Knit(5);
    // The sixth run is left open, so that its end can arrive after the machine is gone.
    machine.KnitStep();
    ASSERT_EQ(machine.Rings(), 18);
    machine.game.scene.Destroy(*machine.machine);
    machine.game.Frame();

    machine.RunEnded();
    machine.game.Frames(10);
    EXPECT_EQ(machine.game.Phase(), MechanicState::KNIT) << "six steps counted, yet no SEWING";
    machine.Undo();
    machine.game.Frames(10);
    EXPECT_EQ(machine.Rings(), 18) << "no batch taken back";
    machine.KnitStep();
    machine.game.Frame();
    EXPECT_EQ(machine.Rings(), 18) << "no rings from a knit step";
}

}  // namespace
}  // namespace knitting
