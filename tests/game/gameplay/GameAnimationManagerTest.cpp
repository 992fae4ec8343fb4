/*
 * Checks that the animation manager turns each mechanic phase into a play on the state machine
 * beside it. Every test sets phases through the harness and, where there is a state machine,
 * compares the current state of its only layer, which changes as soon as the phase does. Phases
 * without an animation must leave that state alone.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/AnimationStateMachine.h"
#include "engine/scene/SceneObject.h"
#include "game/gameplay/GameAnimationManager.h"
#include "game/state/MechanicManager.h"
#include "tests/game/gameplay/AuthoredStates.h"
#include "tests/game/gameplay/GameplayHarness.h"

namespace knitting {
namespace {

using testing::AddStateMachine;
using testing::GameplayHarness;

// The manager with a one-layer state machine on the same object. IDLE is current from creation,
// and a state called NONE exists so that wrongly playing the NONE phase would show as a change
// from IDLE. The other states neither loop nor name a successor, so they stay current once played.
struct PhaseAnimation {
    explicit PhaseAnimation(bool withStateMachine = true) {
        engine::SceneObject& object = game.Object("Phase Animation");
        if (withStateMachine)
            animator = &AddStateMachine(object, {{{"IDLE", 1.0f, true},
                                                  {"KNITTER", 1.0f},
                                                  {"SEWING", 1.0f},
                                                  {"UI", 1.0f},
                                                  {"MOVE", 1.0f},
                                                  {"COMPLETE", 1.0f},
                                                  {"NONE", 1.0f}}});
        manager = &game.Add<GameAnimationManager>(object);
    }

    GameplayHarness game;
    engine::AnimationStateMachine* animator = nullptr;
    GameAnimationManager* manager = nullptr;
};

TEST(GameAnimationManagerTest, EachPhaseFromKnitOnPlaysTheStateNamedAfterIt) {
    PhaseAnimation animation;
    animation.game.Start();
    animation.game.Frame();
    struct Row {
        MechanicState phase;
        const char* played;
    };
    // The rows run in order on one state machine, so each starts from the state the last one left.
    // REQUEST expects IDLE because it plays nothing, and KNIT plays KNITTER, which is not the
    // phase's own name.
    const Row rows[] = {
        {MechanicState::NONE, "IDLE"},  // the replay at creation
        {MechanicState::REQUEST, "IDLE"},  {MechanicState::KNIT, "KNITTER"},
        {MechanicState::SEWING, "SEWING"}, {MechanicState::UI, "UI"},
        {MechanicState::MOVE, "MOVE"},     {MechanicState::COMPLETE, "COMPLETE"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.played);
        animation.game.SetPhase(row.phase);
        EXPECT_EQ(animation.animator->CurrentState(0), row.played);
        animation.game.Frames(3);
    }
}

TEST(GameAnimationManagerTest, APhaseValueOutsideTheTablePlaysNothing) {
    PhaseAnimation animation;
    animation.game.Start();
    // Leaves IDLE first, so that a fall back to the initial state would be noticed as well.
    animation.game.SetPhase(MechanicState::KNIT);
    // One value above the named phases and one below zero, so both ends of the lookup are tried.
    animation.game.SetPhase(static_cast<MechanicState>(7));
    animation.game.SetPhase(static_cast<MechanicState>(-1));
    EXPECT_EQ(animation.animator->CurrentState(0), "KNITTER");
}

TEST(GameAnimationManagerTest, WithoutAStateMachineThePhasesPlayNothing) {
    PhaseAnimation animation(false);
    animation.game.Start();
    for (const MechanicState phase : {MechanicState::KNIT, MechanicState::SEWING, MechanicState::UI,
                                      MechanicState::MOVE, MechanicState::COMPLETE})
        EXPECT_NO_THROW(animation.game.SetPhase(phase));
}

// Deactivated, it still follows the phase; destroyed, the phase reaches it no more (the sanitizer
// build sees any use of the destroyed behaviour).
TEST(GameAnimationManagerTest, ItsSubscriptionEndsWithItsObjectNotWhenItIsHidden) {
    PhaseAnimation animation;
    animation.game.Start();
    animation.manager->Object().SetActive(false);
    animation.game.SetPhase(MechanicState::KNIT);
    animation.manager->Object().SetActive(true);
    EXPECT_EQ(animation.animator->CurrentState(0), "KNITTER");

    // The state machine shares the object and is destroyed with it, so the last phase change has
    // no state to compare and only has to run without reaching the manager.
    animation.game.scene.Destroy(animation.manager->Object());
    animation.game.Frame();
    animation.game.SetPhase(MechanicState::SEWING);
}

}  // namespace
}  // namespace knitting
