/*
 * Boots the game to its idle state, presses the screen where an in-game button lies and judges the
 * result by its traces: the game state, the mechanic phase, a count of undo signals and the picked
 * colour. A second press, on a swatch, then changes the colour, which shows that the first could
 * have been seen.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/TouchPoints.h"
#include "engine/events/EventBus.h"
#include "engine/math/Color.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/interface/UIManager.h"
#include "game/state/GameObservables.h"
#include "game/state/GameStateManager.h"
#include "game/state/MechanicManager.h"
#include "game/state/Signals.h"
#include "tests/game/GameHarness.h"

namespace knitting {
namespace {

// Until the game starts the title screen takes every press: the press starts the game, and the
// in-game screen's buttons under it stay untouched, though its swatches are live from the load.
class TitleScreenTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        game.BootToGameScene();
        game.Frames(1);
        // A fatal failure here keeps the test body from running, so no press is judged from a
        // wrong starting state.
        ASSERT_EQ(States().GameStateValue.Value(), GameStates::IdleState);
        // Subscribed before the press, so that an undo it caused would be counted.
        game.Resolve<engine::EventBus>().Subscribe<SignalUndo>([this] { ++undos; });
        firstScene = &game.Scene();
    }
    GameStateManager& States() { return game.Resolve<GameStateManager>(); }
    engine::SceneObject& Target(const std::string& id) { return *game.Scene().Find(id); }

    testing::GameHarness game;
    engine::Scene* firstScene = nullptr;
    int undos = 0;
};

TEST_P(TitleScreenTest, APressOnAButtonUnderTheTitleStartsTheGameAndClicksNothing) {
    const engine::Vec2 at = CentreOf(Target(GetParam()));
    EXPECT_TRUE(Target("swatch-panel").ActiveInHierarchy()) << "the swatches are up at load";
    game.input.Press(at);
    game.Frames(2);

    EXPECT_EQ(States().GameStateValue.Value(), GameStates::InGameState);
    EXPECT_EQ(game.Resolve<MechanicManager>().GetMechanicState(), MechanicState::KNIT)
        << "no restart reloaded the scene";
    EXPECT_EQ(undos, 0);
    EXPECT_TRUE(engine::SameColor(game.Resolve<GameObservables>().GetColorType(), engine::Color{}))
        << "no swatch was picked";

    // Once the game has started, the same buttons click.
    game.input.Press(CentreOf(Target("swatch-1")));
    game.Frames(2);
    // The default colour stands for no pick, so a change from it is the proof of a click.
    EXPECT_FALSE(
        engine::SameColor(game.Resolve<GameObservables>().GetColorType(), engine::Color{}));
}

INSTANTIATE_TEST_SUITE_P(InGameButtons, TitleScreenTest,
                         ::testing::Values("in-game-restart-button", "undo-button", "swatch-1"),
                         [](const auto& info) {
                             // Test names take no hyphens, so undo-button becomes undobutton.
                             std::string name = info.param;
                             std::erase(name, '-');
                             return name;
                         });

}  // namespace
}  // namespace knitting
