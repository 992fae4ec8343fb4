/*
 * Checks that initializing the level label writes "Level" and the active scene's index, and that a
 * label that is absent raises an error. The fixture puts a text on the harness's canvas and names
 * it in the settings record, which a test may change before it calls Initialize or starts the
 * container.
 */
#include "game/interface/LevelTextManager.h"

#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/scene/Misuse.h"
#include "engine/ui/Text.h"
#include "game/state/SettingKey.h"
#include "tests/game/interface/ScreenHarness.h"

namespace knitting {
namespace {

using ::testing::HasSubstr;
using testing::ScreenHarness;

// A text label on the harness's canvas, and the record that names it.
class LevelLabel : public ::testing::Test {
protected:
    LevelLabel() {
        engine::SceneObject& object = game.scene.CreateObject("level-label", game.canvas.Get());
        text = object.Add<engine::Text>();
        // Starts without a number, so a label that was never written can be told apart.
        text->SetText("Level");
        settings.LevelText = text;
    }

    ScreenHarness game;
    engine::Live<engine::Text> text;
    LevelTextManager::Settings settings;
};

struct LabelRow {
    int activeScene;
    int storedLevel;
    const char* text;
};

class LevelLabelText : public LevelLabel, public ::testing::WithParamInterface<LabelRow> {};

TEST_P(LevelLabelText, IsLevelAndTheActiveScenesIndexWhateverTheStoredLevel) {
    game.LoadRuntimeScene(GetParam().activeScene);
    // Varied to show that it has no influence: scene 1 with stored level 2 still reads "Level 1".
    game.settings.SetInt(SettingKey::LEVEL, GetParam().storedLevel);

    LevelTextManager(settings, game.scene).Initialize();
    EXPECT_EQ(text->GetText(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Rows, LevelLabelText,
                         ::testing::Values(LabelRow{1, 0, "Level 1"}, LabelRow{1, 1, "Level 1"},
                                           LabelRow{1, 2, "Level 1"}, LabelRow{0, 2, "Level 0"}));

TEST_F(LevelLabel, TheContainerCanMakeItFromItsRecord) {
    game.container.BindInstance(settings);
    game.container.BindLifecycle<LevelTextManager>();
    game.Start();
    EXPECT_TRUE(game.failures.empty());
    // No scene is loaded in this test, so the 1 is the index the harness starts with.
    EXPECT_EQ(text->GetText(), "Level 1");
}

TEST_F(LevelLabel, AMissingLabelIsReportedByItsFieldName) {
    settings.LevelText = {};
    LevelTextManager label(settings, game.scene);
    try {
        label.Initialize();
        // Without this, the test would pass when nothing is thrown.
        ADD_FAILURE() << "Initialize went on without a label";
    } catch (const engine::Misuse& misuse) {
        EXPECT_THAT(misuse.what(), HasSubstr("LevelTextManager.Settings.LevelText"));
    }
}

TEST_F(LevelLabel, ADestroyedLabelIsReportedAndNotWritten) {
    // Still there until the end of the frame, but already absent to every live reference.
    const engine::Text& doomed = *text;
    game.scene.Destroy(text->Object());
    EXPECT_THROW(LevelTextManager(settings, game.scene).Initialize(), engine::Misuse);
    EXPECT_EQ(doomed.GetText(), "Level");
}

}  // namespace
}  // namespace knitting
