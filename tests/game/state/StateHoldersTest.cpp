/*
 * Checks the objects that hold the game state, the level phase and the chosen colour while a game
 * scene is loaded. Each test boots a harness to that scene, resolves the holders and drives them
 * by direct calls, simulated presses or whole frames. Subscribing to a state value hands over the
 * current one at once, so call counts begin at one, and a timer leads from None to IdleState in
 * the first frame after booting.
 */
#include <vector>

#include <gtest/gtest.h>

#include "game/state/GameObservables.h"
#include "game/state/GameStateManager.h"
#include "game/state/MechanicManager.h"
#include "tests/game/GameHarness.h"

namespace knitting {
namespace {

using testing::GameHarness;

TEST(StateHoldersTest, AFreshGameSceneStartsWithNothingChosenOrStaged) {
    GameHarness game;
    game.BootToGameScene();
    EXPECT_EQ(game.Resolve<GameStateManager>().GameStateValue.Value(), GameStates::None);
    EXPECT_EQ(game.Resolve<MechanicManager>().GetMechanicState(), MechanicState::NONE);
    EXPECT_EQ(game.Resolve<GameObservables>().GetColorType(), engine::Color{});
    EXPECT_EQ(game.Resolve<GameObservables>().CurrentLevelObject, nullptr);
}

TEST(StateHoldersTest, TheGameStateReachesIdleOnTheFirstFrameAfterAHundredthOfASecond) {
    GameHarness game;
    game.BootToGameScene();
    std::vector<GameStates> seen;
    game.Resolve<GameObservables>().GameStateObservable().Subscribe(
        [&](const GameStates& state) { seen.push_back(state); });
    EXPECT_EQ(seen, std::vector<GameStates>{GameStates::None}) << "the current value at once";

    const auto loadedAt = game.runtime.Time().Frame();
    // One frame at 60 per second lasts about 0.0167 s, more than the 0.01 s wait.
    game.Frames(1);
    // The extra parentheses keep the macro from splitting the list at its comma.
    EXPECT_EQ(seen, (std::vector<GameStates>{GameStates::None, GameStates::IdleState}));
    EXPECT_EQ(game.runtime.Time().Frame(), loadedAt + 1);
    EXPECT_EQ(game.runtime.TargetFrameRate(), 60);
}

TEST(StateHoldersTest, TheFirstPressInIdleStartsTheGameInThatFrameAndLaterPressesChangeNothing) {
    GameHarness game;
    game.BootToGameScene();
    auto& state = game.Resolve<GameStateManager>().GameStateValue;

    // Pressed while the state is still None. The timer moves on to IdleState within this same
    // frame, yet the press must not count, neither now nor in the five frames after.
    game.input.Press();
    game.Frames(1);
    EXPECT_EQ(state.Value(), GameStates::IdleState) << "a press before IdleState is not kept";
    game.Frames(5);
    EXPECT_EQ(state.Value(), GameStates::IdleState);

    game.input.Press();
    game.Frames(1);
    EXPECT_EQ(state.Value(), GameStates::InGameState);
    game.Frames(1);
    game.input.Press();
    game.Frames(2);
    EXPECT_EQ(state.Value(), GameStates::InGameState);
}

TEST(StateHoldersTest, SettingTheCurrentValueAgainNotifiesNobody) {
    GameHarness game;
    game.BootToGameScene();
    auto& mechanics = game.Resolve<MechanicManager>();
    auto& states = game.Resolve<GameStateManager>();
    int phaseCalls = 0;
    int stateCalls = 0;
    mechanics.MechanicStateValue.AsStream().Subscribe([&](const MechanicState&) { ++phaseCalls; });
    states.GameStateValue.AsStream().Subscribe([&](const GameStates&) { ++stateCalls; });
    // Both holders still have these values, as no frame has run since booting, so neither call may
    // reach a subscriber.
    mechanics.ChangeState(MechanicState::NONE);
    states.ChangeState(GameStates::None);
    EXPECT_EQ(phaseCalls, 1);
    EXPECT_EQ(stateCalls, 1);
    mechanics.ChangeState(MechanicState::KNIT);
    EXPECT_EQ(mechanics.GetMechanicState(), MechanicState::KNIT);
    EXPECT_EQ(phaseCalls, 2);
}

TEST(StateHoldersTest, TheChosenColourIsReadBackAtOnce) {
    GameHarness game;
    game.BootToGameScene();
    auto& observables = game.Resolve<GameObservables>();
    const engine::Color rose{0.93f, 0.55f, 0.63f, 1.0f};
    observables.ChangeCurrentColorType(rose);
    EXPECT_EQ(observables.GetColorType(), rose);
}

TEST(StateHoldersTest, DisposingTheGameStateManagerCancelsTheTimerAndThePressTest) {
    GameHarness game;
    game.BootToGameScene();
    auto& states = game.Resolve<GameStateManager>();
    int calls = 0;
    states.GameStateValue.AsStream().Subscribe([&](const GameStates&) { ++calls; });
    states.Dispose();
    game.Frames(3);
    EXPECT_EQ(states.GameStateValue.Value(), GameStates::None) << "the timer never fires";

    // Disposing leaves the value itself usable: it can still be set and still notifies, so one
    // call on subscribing and one here make 2.
    states.ChangeState(GameStates::IdleState);
    game.input.Press();
    game.Frames(1);
    EXPECT_EQ(states.GameStateValue.Value(), GameStates::IdleState) << "the press test stopped";
    EXPECT_EQ(calls, 2) << "other subscribers stay";
}

TEST(StateHoldersTest, EndingTheLevelPhaseCompletesItsSubscribers) {
    GameHarness game;
    game.BootToGameScene();
    auto& mechanics = game.Resolve<MechanicManager>();
    bool completed = false;
    mechanics.MechanicStateValue.AsStream().Subscribe([](const MechanicState&) {},
                                                      [&] { completed = true; });
    // Unlike the game state manager, this holder ends its stream when disposed.
    mechanics.Dispose();
    EXPECT_TRUE(completed);
}

TEST(StateHoldersTest, TheGameStateUpdateStreamYieldsTheStateEveryFrame) {
    GameHarness game;
    game.BootToGameScene();
    std::vector<GameStates> seen;
    game.Resolve<GameObservables>().GameStateUpdateObservable().Subscribe(
        [&](const GameStates& state) { seen.push_back(state); });
    game.Frames(2);
    // Subscribing to this stream yields nothing by itself; two frames give two entries. The first
    // is left unchecked because the state changes during that frame.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1], GameStates::IdleState);
}

TEST(StateHoldersTest, AReloadGivesFreshHolders) {
    GameHarness game;
    game.BootToGameScene();
    game.Resolve<MechanicManager>().ChangeState(MechanicState::UI);
    game.runtime.LoadScene(1);
    game.Frames(1);
    // Resolved again after the reload, since a reference from before would belong to the old
    // scene's holder.
    EXPECT_EQ(game.Resolve<MechanicManager>().GetMechanicState(), MechanicState::NONE);
    EXPECT_EQ(game.Resolve<GameStateManager>().GameStateValue.Value(), GameStates::None);
}

}  // namespace
}  // namespace knitting
