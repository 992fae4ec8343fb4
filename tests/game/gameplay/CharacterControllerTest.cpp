/*
 * Checks the two things the character controller does: a press in the NONE phase moves the
 * mechanic to KNIT, and the COMPLETE phase plays the state of that name on the character's state
 * machine. Each test builds a character in a scene of its own, starts it, then drives it with
 * touches and phase changes and reads back the phase or the current state of a layer. Presses need
 * a frame to be seen, while phase changes are expected to act within the call.
 */
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/AnimationStateMachine.h"
#include "engine/scene/SceneObject.h"
#include "game/gameplay/CharacterController.h"
#include "game/state/GameObservables.h"
#include "game/state/GameStateManager.h"
#include "game/state/MechanicManager.h"
#include "tests/game/gameplay/AuthoredStates.h"
#include "tests/game/gameplay/GameplayHarness.h"

namespace knitting {
namespace {

using testing::AddStateMachine;
using testing::GameplayHarness;

// The character on its own object, with "COMPLETE" only on the second layer of its state
// machine, so that a play by name alone has to find it there.
struct Character {
    // The state machine is added before the controller, so it is already on the object when the
    // controller arrives. IDLE and WAIT come first in their layers and are therefore current from
    // creation. Passing false leaves `animator` null.
    explicit Character(bool withStateMachine = true) {
        engine::SceneObject& object = game.Object("Character");
        if (withStateMachine)
            animator = &AddStateMachine(
                object, {{{"IDLE", 1.0f, true}}, {{"WAIT", 1.0f, true}, {"COMPLETE", 1.0f}}});
        controller = &game.Add<CharacterController>(object);
    }

    // The game owns the object and its behaviours; the two pointers only borrow them and dangle
    // once the object is destroyed.
    GameplayHarness game;
    engine::AnimationStateMachine* animator = nullptr;
    CharacterController* controller = nullptr;
};

TEST(CharacterControllerTest, TheFirstPressStartsKnitInItsFrameEvenBeforeTheGameIsIdle) {
    Character character;
    character.game.Start();
    // Stays empty if KNIT is never announced, so the comparison below fails in that case too. The
    // game state is taken inside the callback because it could have moved on by the end of the
    // frame.
    std::optional<GameStates> gameStateAtKnit;
    character.game.Observables().MechanicStateObservable().Subscribe(
        [&](const MechanicState& state) {
            if (state == MechanicState::KNIT)
                gameStateAtKnit = character.game.Resolve<GameStateManager>().GameStateValue.Value();
        });

    character.game.touch.Tap();
    character.game.Frame();
    EXPECT_EQ(character.game.Phase(), MechanicState::KNIT);
    EXPECT_EQ(gameStateAtKnit, GameStates::None) << "the test looks only at the phase";
}

TEST(CharacterControllerTest, APressOnTheInterfaceStartsKnitToo) {
    Character character;
    character.game.Start();
    // Makes the interface claim the finger, which must not hold back the first press.
    character.game.interface.pointerOverElement = true;
    character.game.touch.Tap();
    character.game.Frame();
    EXPECT_EQ(character.game.Phase(), MechanicState::KNIT);
}

TEST(CharacterControllerTest, APressInAnyLaterPhaseChangesNothing) {
    for (const MechanicState phase : {MechanicState::KNIT, MechanicState::SEWING, MechanicState::UI,
                                      MechanicState::MOVE, MechanicState::COMPLETE}) {
        SCOPED_TRACE(static_cast<int>(phase));
        // A new character for each phase keeps one row's press and phase from reaching the next.
        Character character;
        character.game.Start();
        character.game.SetPhase(phase);
        character.game.touch.Tap();
        character.game.Frames(2);
        EXPECT_EQ(character.game.Phase(), phase);
    }
}

TEST(CharacterControllerTest, OnlyTheFrameTheButtonGoesDownCounts) {
    Character character;
    character.game.Start();
    // The controller is disabled for the one frame in which the touch goes down, then enabled with
    // the finger still held. A test for a held finger instead of a new press would start KNIT in
    // the first of the ten frames.
    character.controller->SetEnabled(false);
    character.game.touch.Hold();
    character.game.Frame();
    character.controller->SetEnabled(true);
    character.game.Frames(10);
    EXPECT_EQ(character.game.Phase(), MechanicState::NONE) << "held, not pressed";
}

TEST(CharacterControllerTest, CompletePlaysCompleteByNameOnItsOwnStateMachine) {
    Character character;
    character.game.Start();
    character.game.Frame();
    EXPECT_EQ(character.animator->CurrentState(1), "WAIT") << "the replayed NONE plays nothing";
    character.game.SetPhase(MechanicState::MOVE);
    EXPECT_EQ(character.animator->CurrentState(1), "WAIT");
    // No frame runs before the check, so the play has to happen inside the phase change. Layer 0
    // has no COMPLETE and must stay in IDLE.
    character.game.SetPhase(MechanicState::COMPLETE);
    EXPECT_EQ(character.animator->CurrentState(1), "COMPLETE");
    EXPECT_EQ(character.animator->CurrentState(0), "IDLE");
}

TEST(CharacterControllerTest, WithoutAStateMachineCompletePlaysNothing) {
    Character character(false);
    character.game.Start();
    character.game.Frame();
    EXPECT_NO_THROW(character.game.SetPhase(MechanicState::COMPLETE));
}

// Deactivated, its subscription stands and COMPLETE still plays; destroyed, neither its press
// test nor its subscription acts any more (the sanitizer build sees any use of the destroyed
// behaviour).
TEST(CharacterControllerTest, ItsCompleteSubscriptionEndsWithItsObjectNotWhenItIsHidden) {
    Character character;
    character.game.Start();
    character.game.Frame();
    character.controller->Object().SetActive(false);
    character.game.SetPhase(MechanicState::COMPLETE);
    character.controller->Object().SetActive(true);
    EXPECT_EQ(character.animator->CurrentState(1), "COMPLETE");

    Character destroyed;
    destroyed.game.Start();
    destroyed.game.Frame();
    destroyed.game.scene.Destroy(destroyed.controller->Object());
    // Lets the destruction take effect before the tap. From here on only the game is used, since
    // the controller and the state machine went with their object.
    destroyed.game.Frame();
    destroyed.game.touch.Tap();
    destroyed.game.Frames(2);
    EXPECT_EQ(destroyed.game.Phase(), MechanicState::NONE) << "no first press test";
    destroyed.game.SetPhase(MechanicState::COMPLETE);
}

}  // namespace
}  // namespace knitting
