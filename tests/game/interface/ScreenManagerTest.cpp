/*
 * Runs a whole game scene inside a ScreenHarness and checks which screens show for a game state,
 * when the delayed ones appear, and what the buttons do. Where a test needs other data than the
 * harness's own, it changes the harness's public members before Start. After Start it sets game
 * states and steps frames by hand, then reads the outcome from ShownScreens and from the harness's
 * lists of signals, loads and failures. Time is counted in frames, so the one-second wait is
 * checked to the exact frame.
 */
#include "game/interface/UIManager.h"

#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/state/SettingKey.h"
#include "tests/game/interface/ScreenHarness.h"

namespace knitting {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using testing::ScreenHarness;

constexpr int OneSecond = 60;  // frames of 1/60 s

// ---------------------------------------------------------------------------------------------
// One screen per game state

struct ScreenChange {
    // Becomes the suffix of the test's name, so it has to be unique among the rows and made of
    // letters and digits.
    const char* name;
    GameStates from;  // GameStates::None: the scene's first state, nothing set
    GameStates to;
    // The three lists are compared whole with ShownScreens, so a screen left showing by mistake
    // fails a row just as a missing one does.
    std::vector<std::string> atOnce;
    std::vector<std::string> justBeforeOneSecond;
    std::vector<std::string> afterOneSecond;
};

class ScreenPerGameState : public ::testing::TestWithParam<ScreenChange> {};

TEST_P(ScreenPerGameState, HidesTheShownScreenAtOnceAndShowsTheNextOnTime) {
    const ScreenChange& row = GetParam();
    ScreenHarness game;
    game.Start();
    // A row that starts from None sets nothing, so its change is the first one the scene sees
    // after Start.
    if (row.from != GameStates::None) game.SetGameState(row.from);
    // Two seconds is twice the longest wait tested here, so nothing from the starting state is
    // still pending when the change under test comes.
    game.Frames(2 * OneSecond);

    game.SetGameState(row.to);
    EXPECT_EQ(game.ShownScreens(), row.atOnce) << "in the step of the change";
    // 59 frames here and one more below make 60, so the pair of checks catches a screen that comes
    // a frame early as well as one that comes a frame late.
    game.Frames(OneSecond - 1);
    EXPECT_EQ(game.ShownScreens(), row.justBeforeOneSecond) << "59 frames later";
    game.Frame();
    EXPECT_EQ(game.ShownScreens(), row.afterOneSecond) << "1 s later";
    EXPECT_THAT(game.unobserved, IsEmpty());
}

// The empty list of screens, not to be confused with GameStates::None, which is a state.
const std::vector<std::string> None;
const std::vector<std::string> PreGame{"pre-game-screen"};
const std::vector<std::string> InGame{"in-game-screen"};
const std::vector<std::string> Fail{"fail-screen"};
const std::vector<std::string> Finish{"finish-screen"};

// Idle and in-game screens replace the old one in the same step. Finish and fail first hide the
// old one: from InGameState to FinishState the lists are empty at frame 0, empty at frame 59 and
// hold finish-screen at frame 60. None and the values 7 and -1, which stand for no screen, hide
// the old one and put nothing in its place.
INSTANTIATE_TEST_SUITE_P(
    Rows, ScreenPerGameState,
    ::testing::Values(ScreenChange{"IdleShowsThePreGameScreen", GameStates::None,
                                   GameStates::IdleState, PreGame, PreGame, PreGame},
                      ScreenChange{"InGameSwapsPreGameForInGame", GameStates::IdleState,
                                   GameStates::InGameState, InGame, InGame, InGame},
                      ScreenChange{"FinishShowsNothingForOneSecond", GameStates::InGameState,
                                   GameStates::FinishState, None, None, Finish},
                      ScreenChange{"FailShowsNothingForOneSecond", GameStates::InGameState,
                                   GameStates::FailState, None, None, Fail},
                      ScreenChange{"NoneShowsNothing", GameStates::InGameState, GameStates::None,
                                   None, None, None},
                      ScreenChange{"AValueAboveTheStatesShowsNothing", GameStates::InGameState,
                                   static_cast<GameStates>(7), None, None, None},
                      ScreenChange{"ANegativeValueShowsNothing", GameStates::InGameState,
                                   static_cast<GameStates>(-1), None, None, None}),
    [](const ::testing::TestParamInfo<ScreenChange>& info) { return info.param.name; });

// ---------------------------------------------------------------------------------------------
// Which screens the manager touches

TEST(ScreenManager, LeavesAuthoredActiveScreensAloneUntilItHasShownAndHiddenThem) {
    // The manager hides only the screen it recorded as shown, not whatever happens to be active.
    // Two screens are therefore switched on before Start, and only one of them is later shown by
    // the manager.
    ScreenHarness game;
    game.preGame->SetActive(true);
    game.fail->SetActive(true);
    game.Start();
    EXPECT_THAT(game.ShownScreens(), ElementsAre("pre-game-screen", "fail-screen"))
        << "the first change, for None, hides nothing";

    // IdleState makes the pre-game screen the recorded one although it was active already, so
    // InGameState hides it. The fail screen was never recorded and stays on.
    game.SetGameState(GameStates::IdleState);
    game.SetGameState(GameStates::InGameState);
    EXPECT_THAT(game.ShownScreens(), ElementsAre("in-game-screen", "fail-screen"));
}

TEST(ScreenManager, AShownScreenDestroyedSinceIsLeftAloneAndTheNextStillShows) {
    ScreenHarness game;
    game.Start();
    game.SetGameState(GameStates::IdleState);
    // The recorded screen goes away while it is showing, and the frame below lets the destruction
    // take effect. The next change then has a recorded screen that it can no longer hide.
    game.scene.Destroy(*game.preGame);
    game.Frame();

    game.SetGameState(GameStates::InGameState);
    EXPECT_THAT(game.ShownScreens(), ElementsAre("in-game-screen"));
    EXPECT_THAT(game.unobserved, IsEmpty());
}

TEST(ScreenManager, AScreenMissingFromTheRecordShowsNoneForItsState) {
    ScreenHarness game;
    // One screen is absent from the start and another, the finish screen below, is destroyed after
    // Start, so both an empty reference and one that has gone stale are covered.
    game.baseSettings.InGameUI = {};
    game.Start();
    game.scene.Destroy(*game.finish);
    game.Frame();

    game.SetGameState(GameStates::IdleState);
    game.SetGameState(GameStates::InGameState);
    EXPECT_THAT(game.ShownScreens(), IsEmpty()) << "the pre-game screen is hidden all the same";
    game.SetGameState(GameStates::FinishState);
    // The finish screen would be due at frame 60, so the check has to wait that long for an empty
    // result to mean anything.
    game.Frames(OneSecond);
    EXPECT_THAT(game.ShownScreens(), IsEmpty());
    EXPECT_THAT(game.unobserved, IsEmpty());
}

// ---------------------------------------------------------------------------------------------
// The delayed screens

TEST(ScreenManager, ASceneEndingDuringTheSecondNeverShowsTheFinishScreen) {
    // Stops the scene's container at frame 30 of the 60-frame wait. The 120 frames that follow run
    // well past the moment the finish screen was due.
    ScreenHarness game;
    game.Start();
    game.SetGameState(GameStates::InGameState);
    game.SetGameState(GameStates::FinishState);
    game.Frames(OneSecond / 2);

    game.container.Dispose();
    game.Frames(2 * OneSecond);
    EXPECT_THAT(game.ShownScreens(), IsEmpty());
    EXPECT_EQ(game.delays.Count(), 0u) << "the wait ended as cancelled";
    EXPECT_THAT(game.unobserved, IsEmpty()) << "a cancelled screen change ends silently";

    // The state can still be set after the container is disposed, and an idle state would normally
    // show its screen at once, so an empty result proves that nobody is listening.
    game.SetGameState(GameStates::IdleState);
    EXPECT_THAT(game.ShownScreens(), IsEmpty()) << "the game-state subscription has ended";
}

TEST(ScreenManager, AnUnloadDuringTheSecondTouchesNothingOfTheOldScene) {
    ScreenHarness game;
    game.Start();
    // The wait is already running when the scene ends 30 frames later. Unlike the test above, the
    // whole scene is ended here, so a wait that carried on would reach for screens that no longer
    // exist.
    game.SetGameState(GameStates::FinishState);
    game.Frames(OneSecond / 2);

    game.EndScene();
    game.Frames(2 * OneSecond);
    EXPECT_EQ(game.delays.Count(), 0u);
    EXPECT_THAT(game.unobserved, IsEmpty());
}

TEST(ScreenManager, ALaterGameStateDuringTheSecondSupersedesTheWaitingScreen) {
    ScreenHarness game;
    game.Start();
    game.SetGameState(GameStates::InGameState);
    game.SetGameState(GameStates::FinishState);
    game.Frames(OneSecond / 2);

    // At frame 30 the new state must cancel the wait. Without that the finish screen would appear
    // at frame 60, which the further 60 frames, up to frame 90, would reveal.
    game.SetGameState(GameStates::InGameState);
    EXPECT_THAT(game.ShownScreens(), ElementsAre("in-game-screen"));
    game.Frames(OneSecond);
    EXPECT_THAT(game.ShownScreens(), ElementsAre("in-game-screen"));

    // If the cancelled wait had overwritten the record of what is showing, this change would leave
    // the in-game screen on beside the pre-game one.
    game.SetGameState(GameStates::IdleState);
    EXPECT_THAT(game.ShownScreens(), ElementsAre("pre-game-screen"))
        << "the in-game screen stayed the recorded one";
}

TEST(ScreenManager, FollowsTheGameStatesStartUpToTheFinishScreen) {
    // With this start-up the first states come from the game's own flow and a tap, where the other
    // tests set each state themselves.
    ScreenHarness game(ScreenHarness::StartUp::GameFlow);
    game.Start();
    EXPECT_THAT(game.ShownScreens(), IsEmpty());

    // One frame lasts about 0.0167 s, longer than the 0.01 s delay, so a single step is enough to
    // reach IdleState.
    game.Frame();
    EXPECT_THAT(game.ShownScreens(), ElementsAre("pre-game-screen")) << "IdleState after 0.01 s";
    game.Frames(OneSecond);
    game.taps.Tap({540.0f, 1200.0f});
    game.Frame();
    EXPECT_THAT(game.ShownScreens(), ElementsAre("in-game-screen")) << "in the frame of the press";

    game.Frames(OneSecond);
    // The test sets this state itself, then checks the same boundary of 59 and 60 frames as the
    // table above.
    game.SetGameState(GameStates::FinishState);
    game.Frames(OneSecond - 1);
    EXPECT_THAT(game.ShownScreens(), IsEmpty());
    game.Frame();
    EXPECT_THAT(game.ShownScreens(), ElementsAre("finish-screen"));
}

// ---------------------------------------------------------------------------------------------
// The buttons

struct StateAndPhase {
    GameStates state;
    MechanicState phase;
};

class ButtonsInAnyState : public ::testing::TestWithParam<StateAndPhase> {};

TEST_P(ButtonsInAnyState, EachClickFiresExactlyOneSignal) {
    ScreenHarness game;
    game.Start();
    game.SetGameState(GetParam().state);
    game.SetPhase(GetParam().phase);
    // Long enough for the delayed finish screen to have come up, so it cannot change the screens
    // once both are switched on below.
    game.Frames(2 * OneSecond);
    // Both buttons' screens showing, whatever the manager shows now.
    game.inGame->SetActive(true);
    game.finish->SetActive(true);

    // Undo is clicked again after the other button, so a handler that worked only once, or a click
    // that fired two signals, would break the expected list of three.
    game.Click(*game.undo);
    game.Click(*game.nextLevel);
    game.Click(*game.undo);
    EXPECT_THAT(game.signals, ElementsAre("SignalUndo", "SignalSaveLevel", "SignalUndo"));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ButtonsInAnyState,
    ::testing::Values(StateAndPhase{GameStates::None, MechanicState::NONE},
                      StateAndPhase{GameStates::InGameState, MechanicState::SEWING},
                      StateAndPhase{GameStates::FinishState, MechanicState::COMPLETE}));

struct RestartRow {
    const char* name;
    GameStates state;  // the state that shows the button's screen
    // A pointer to member lets the table name a button before any harness exists. The test applies
    // it to its own harness with the .* operator.
    engine::Live<engine::Button> ScreenHarness::*button;
};

class RestartButton : public ::testing::TestWithParam<RestartRow> {};

TEST_P(RestartButton, ReloadsTheActiveSceneAndLeavesTheStoredLevel) {
    ScreenHarness game;
    // Stored before Start and read again after the reload, so a restart that reset or advanced the
    // level would show.
    game.settings.SetInt(SettingKey::LEVEL, 2);
    game.Start();
    game.SetGameState(GetParam().state);
    // The fail and finish screens come up only at frame 60, and their buttons are to be clicked
    // while showing.
    game.Frames(OneSecond);

    game.Click(*(game.*GetParam().button));
    game.ApplyLoads();
    EXPECT_THAT(game.loads, ElementsAre(ScreenHarness::GameScene));
    EXPECT_EQ(game.settings.GetInt(SettingKey::LEVEL), 2);
    EXPECT_THAT(game.signals, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Rows, RestartButton,
    ::testing::Values(
        RestartRow{"OnTheInGameScreen", GameStates::InGameState, &ScreenHarness::inGameRestart},
        RestartRow{"OnTheFailScreen", GameStates::FailState, &ScreenHarness::failRestart},
        RestartRow{"OnTheFinishScreen", GameStates::FinishState, &ScreenHarness::finishRestart}),
    [](const ::testing::TestParamInfo<RestartRow>& info) { return info.param.name; });

// ---------------------------------------------------------------------------------------------
// A record with a button missing

struct MissingButton {
    const char* name;
    // Runs before Start, so Initialize already meets the gap.
    std::function<void(ScreenHarness&)> breakRecord;
    const char* reported;  // the field the failure names, or empty for no failure
    // Object ids in the order in which Responding clicks the buttons, since the two lists are
    // compared element by element.
    std::vector<std::string> responding;
    std::vector<std::string> shownAtIdle;
};

class RecordWithAButtonMissing : public ::testing::TestWithParam<MissingButton> {};

// The ids of the buttons that act when clicked, each clicked once with every screen showing.
std::vector<std::string> Responding(ScreenHarness& game) {
    // Switches every screen on first, so that a silent button means a missing handler and not a
    // hidden screen.
    for (const auto& screen : {game.preGame, game.inGame, game.fail, game.finish})
        screen->SetActive(true);
    std::vector<std::string> responding;
    for (const auto& button :
         {game.inGameRestart, game.failRestart, game.finishRestart, game.nextLevel, game.undo}) {
        // The row that destroys the undo button leaves nothing to click here.
        if (!button) continue;
        // The sizes are taken again for each button, because the lists keep growing. A restart
        // button adds a load and the others add a signal, so growth in either list counts as a
        // response.
        const std::size_t loads = game.loads.size();
        const std::size_t signals = game.signals.size();
        game.Click(*button);
        game.ApplyLoads();
        if (game.loads.size() > loads || game.signals.size() > signals)
            responding.push_back(button->Object().Id());
    }
    return responding;
}

TEST_P(RecordWithAButtonMissing, WiresTheButtonsBeforeItAndReportsTheField) {
    const MissingButton& row = GetParam();
    ScreenHarness game;
    row.breakRecord(game);
    game.Start();

    if (*row.reported == '\0') {
        EXPECT_THAT(game.failures, IsEmpty());
    } else {
        // Asserted, not just expected, because the lines below index the first failure.
        ASSERT_EQ(game.failures.size(), 1u);
        EXPECT_EQ(game.failures[0].type, "UIManager");
        EXPECT_EQ(game.failures[0].operation, "Initialize");
        EXPECT_THAT(game.failures[0].what, HasSubstr(row.reported));
    }
    // In the rows with a failure no screen is expected here: Initialize gives up before the
    // manager starts to follow the game state.
    game.SetGameState(GameStates::IdleState);
    EXPECT_EQ(game.ShownScreens(), row.shownAtIdle);
    EXPECT_EQ(Responding(game), row.responding);
}

// The buttons are wired in the order restart entries, next level, undo, and the first gap ends the
// wiring. With entry 1 missing only entry 0 responds, although entry 2, next level and undo are
// intact. An empty list of restart buttons is no gap, so the last row has no failure and shows the
// pre-game screen.
INSTANTIATE_TEST_SUITE_P(
    Rows, RecordWithAButtonMissing,
    ::testing::Values(
        MissingButton{"ARestartEntry",
                      [](ScreenHarness& game) { game.baseSettings.RestartButtons[1] = {}; },
                      "RestartButtons[1]",
                      {"in-game-restart-button"},
                      None},
        MissingButton{"TheNextLevelButton",
                      [](ScreenHarness& game) { game.baseSettings.NextLevelButton = {}; },
                      "NextLevelButton",
                      {"in-game-restart-button", "fail-restart-button", "finish-restart-button"},
                      None},
        MissingButton{"ADestroyedUndoButton",
                      [](ScreenHarness& game) { game.scene.Destroy(game.undo->Object()); },
                      "UndoButton",
                      {"in-game-restart-button", "fail-restart-button", "finish-restart-button",
                       "next-level-button"},
                      None},
        MissingButton{"NoRestartButtonsAtAll",
                      [](ScreenHarness& game) { game.baseSettings.RestartButtons.clear(); },
                      "",
                      {"next-level-button", "undo-button"},
                      PreGame}),
    [](const ::testing::TestParamInfo<MissingButton>& info) { return info.param.name; });

}  // namespace
}  // namespace knitting
