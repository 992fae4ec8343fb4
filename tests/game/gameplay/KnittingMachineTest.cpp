/*
 * Plays the first press, the phase animation, the rotor and the ring stack in one scene and checks
 * how they hand over to each other, from a level's first tap to SEWING. KnittingLevel builds and
 * starts the scene in its constructor; the tests then send taps and colours and read back phases,
 * rings and event counts. The first tap is spent on entering KNIT, so a test that wants a run taps
 * once, picks a colour and taps again. Each of the first six runs adds three rings, and the end of
 * the sixth leads on to SEWING.
 */
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/events/EventBus.h"
#include "engine/render/AnimationStateMachine.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Live.h"
#include "engine/scene/SceneObject.h"
#include "game/gameplay/CharacterController.h"
#include "game/gameplay/GameAnimationManager.h"
#include "game/gameplay/KnitterRingController.h"
#include "game/gameplay/KnitterRotor.h"
#include "game/state/GameObservables.h"
#include "game/state/MechanicManager.h"
#include "game/state/Signals.h"
#include "tests/game/gameplay/AuthoredStates.h"
#include "tests/game/gameplay/GameplayHarness.h"
#include "tests/game/gameplay/Near.h"

namespace knitting {
namespace {

using engine::Live;
using engine::SceneObject;
using testing::AddStateMachine;
using testing::Author;
using testing::GameplayHarness;
using testing::Near;

constexpr engine::Color Rose{0.93f, 0.55f, 0.63f, 1.0f};
constexpr engine::Color Navy{0.12f, 0.18f, 0.4f, 1.0f};

// The first press, the phase animation and the whole knitting machine (rotor and ring stack),
// played by touches. The first press and the phase animation come first in creation order, so
// the rotor sees KNIT in the frame of the level's first press.
struct KnittingLevel {
    KnittingLevel() {
        // Six batches of three make 18 rings and six runs. Giving the levels equal counts means
        // the result does not depend on which one is current.
        for (auto& level : game.levels) level.RingCounts = {3, 3, 3, 3, 3, 3};
        SceneObject& character = game.Object("Character");
        AddStateMachine(character, {{{"IDLE", 1.0f, true}, {"COMPLETE", 1.0f}}});
        game.Add<CharacterController>(character);
        SceneObject& stage = game.Object("Stage");
        phases = &AddStateMachine(stage, {{{"IDLE", 1.0f, true},
                                           {"KNITTER", 1.0f},
                                           {"SEWING", 1.0f},
                                           {"UI", 1.0f},
                                           {"MOVE", 1.0f},
                                           {"COMPLETE", 1.0f}}});
        game.Add<GameAnimationManager>(stage);

        machine = &game.Object("Knitting Machine", nullptr, {0.0f, 0.2f, 0.0f});
        SceneObject& rotorObject = game.Object("Rotor", machine);
        auto& motor = AddStateMachine(rotorObject, {{{"IDLE", 1.0f, true}, {"MOTOR", 0.8f}}});
        auto& rope = game.Object("Rope", machine).Add<engine::SkinnedMeshRenderer>();
        auto& innerRope = game.Object("Inner Rope", machine).Add<engine::SkinnedMeshRenderer>();
        rope.SetSharedMaterial(std::make_shared<engine::Material>("twine"));
        innerRope.SetSharedMaterial(rope.SharedMaterial());
        ropeMesh = &rope;
        auto& rotor = game.Add<KnitterRotor>(rotorObject);
        Author(rotor, "_animator", Live<engine::AnimationStateMachine>(motor));
        Author(rotor, "_ropeMesh", Live<engine::SkinnedMeshRenderer>(rope));
        Author(rotor, "_innerRopeMesh", Live<engine::SkinnedMeshRenderer>(innerRope));

        ringParent = &game.Object("Rings", machine);
        SceneObject& slots = game.Object("Ring Slots", machine);
        // The slots step back by 0.025 along z, down to -0.575 for the last. There are 24 of them,
        // more than the 18 rings knitted.
        for (int i = 0; i < 24; ++i)
            game.Object("Ring Slot", &slots, {0.0f, 0.0f, -0.025f * static_cast<float>(i)});
        // The first slot is switched off and is the one slot with a renderer and the yarn
        // material; the other slots are bare positions.
        slots.Child(0)->SetActive(false);
        slots.Child(0)->Add<engine::MeshRenderer>().SetSharedMaterial(
            std::make_shared<engine::Material>("yarn"));
        auto& stack = game.Add<KnitterRingController>(*machine);
        Author(stack, "_ringParent", Live<SceneObject>(*ringParent));
        Author(stack, "_dummyRingParent", Live<SceneObject>(slots));

        game.Bus().Subscribe<SignalMovementStarted>([this] { ++started; });
        game.Bus().Subscribe<SignalMovementEnded>([this] { ++ended; });
        game.Start();
    }
    // The colour picker's part: the chosen colour, then the event.
    void Pick(engine::Color colour) {
        // The value is set before the signal goes out, so a listener that reads it during the
        // event finds the new colour.
        game.Observables().ChangeCurrentColorType(colour);
        game.Bus().Fire(SignalColorSelected(colour));
    }
    // A tap, then frames until its run has ended.
    void KnitStep() {
        // Waits for one more end than there was on entry. After 300 frames it gives up without
        // failing, so callers check `ended`.
        const int before = ended;
        game.touch.Tap();
        for (int i = 0; i < 300 && ended == before; ++i) game.Frame();
    }
    engine::Color RingColour(int index) const {
        // The index must be below the child count and that child must have a MeshRenderer, since
        // neither result is tested here.
        return ringParent->Child(index)->Get<engine::MeshRenderer>()->OwnMaterial().MainColor();
    }

    GameplayHarness game;
    engine::AnimationStateMachine* phases = nullptr;
    SceneObject* machine = nullptr;
    SceneObject* ringParent = nullptr;
    engine::SkinnedMeshRenderer* ropeMesh = nullptr;
    int started = 0;
    int ended = 0;
};

TEST(KnittingMachineTest, TheLevelsFirstPressStartsKnitButNoRunSinceNoColourIsChosen) {
    KnittingLevel level;
    level.game.touch.Tap();
    // The rotor meets this press with the phase already KNIT, so the missing colour is what holds
    // the run back.
    level.game.Frame();
    EXPECT_EQ(level.game.Phase(), MechanicState::KNIT);
    EXPECT_EQ(level.phases->CurrentState(0), "KNITTER");
    EXPECT_EQ(level.started, 0);
}

TEST(KnittingMachineTest, EachBatchKeepsTheColourThatLetItsRunStart) {
    KnittingLevel level;
    level.game.touch.Tap();
    level.game.Frame();
    level.Pick(Rose);
    level.game.touch.Tap();
    // The batch is there after ten frames, long before the 0.8 s run ends at about frame 48.
    // Picking Navy now changes the colour in mid-run.
    level.game.Frames(10);
    ASSERT_EQ(level.ringParent->ChildCount(), 3);
    level.Pick(Navy);
    // Thirty frames cover the half-second fade of the ropes, so they have reached Navy while the
    // rings must still be Rose.
    level.game.Frames(30);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Near(level.RingColour(i), Rose));
    EXPECT_TRUE(Near(level.ropeMesh->SharedMaterial()->MainColor(), Navy)) << "the ropes follow";
}

// After the sixth run's end the phase stays KNIT for 0.05 s: a press then starts a seventh run,
// which adds no ring and whose end is never seen, since SEWING comes first.
TEST(KnittingMachineTest, SixRunsHandOverToSewingAndASeventhPressInBetweenNeverEnds) {
    KnittingLevel level;
    level.game.touch.Tap();
    level.game.Frame();
    level.Pick(Rose);
    for (int step = 0; step < 6; ++step) level.KnitStep();
    ASSERT_EQ(level.ended, 6);
    EXPECT_EQ(level.ringParent->ChildCount(), 18);

    level.game.touch.Tap();
    // The wait of 0.05 s is three frames. This press takes the first, with the phase still KNIT,
    // and the two frames below complete it.
    level.game.Frame();
    EXPECT_EQ(level.started, 7);
    EXPECT_EQ(level.game.Phase(), MechanicState::KNIT);
    level.game.Frames(2);
    EXPECT_EQ(level.game.Phase(), MechanicState::SEWING);
    EXPECT_EQ(level.phases->CurrentState(0), "SEWING");
    // These 2.5 s are far longer than the 0.8 s of "MOTOR", so an end of the seventh run would
    // have shown. They also give the machine time to get from its authored height of 0.2 to 5.
    level.game.Frames(150);
    EXPECT_EQ(level.ended, 6);
    EXPECT_EQ(level.ringParent->ChildCount(), 18);
    EXPECT_TRUE(Near(level.machine->Transform().Position(), {0.0f, 5.0f, 0.0f}));
}

}  // namespace
}  // namespace knitting
