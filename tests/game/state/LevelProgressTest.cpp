/*
 * Checks how the level number is read, advanced and saved, by firing SignalSaveLevel in a booted
 * game and looking at the settings. The signal stores the new number at once, while the scene
 * reload waits for the end of the frame. Where a restart matters, the settings live in a file that
 * a second store opens afresh.
 */
#include <unistd.h>
#include <climits>
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/events/EventBus.h"
#include "game/state/MechanicManager.h"
#include "game/state/SettingKey.h"
#include "game/state/Signals.h"
#include "game/state/StoredLevel.h"
#include "tests/game/GameHarness.h"

namespace knitting {
namespace {

using testing::GameHarness;
namespace fs = std::filesystem;

class LevelProgressTest : public ::testing::Test {
protected:
    // Empties the folder and returns a path at which no file exists yet. Call it once per test,
    // since a second call would delete what the first run saved. Process id and test name keep
    // runs side by side apart.
    fs::path SettingsFile() {
        const fs::path folder = fs::temp_directory_path() /
                                ("knitting-progress-" + std::to_string(::getpid()) + "-" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        return folder / "settings.json";
    }
};

TEST_F(LevelProgressTest, TheBootSceneHandsOverToTheGameSceneAtTheEndOfItsFirstFrame) {
    GameHarness game;
    game.runtime.Start();
    EXPECT_EQ(game.runtime.ActiveSceneIndex(), 0);
    game.runtime.Step();
    EXPECT_EQ(game.runtime.ActiveSceneIndex(), 1);
}

TEST_F(LevelProgressTest, NextLevelStoresTheNextNumberAndSavesItBeforeTheReload) {
    const fs::path file = SettingsFile();
    GameHarness game(engine::StoredSettings::Open(file));
    game.BootToGameScene();
    game.Resolve<MechanicManager>().ChangeState(MechanicState::KNIT);

    // No frame has run between this and the checks below, so they see what the signal does
    // immediately.
    game.Resolve<engine::EventBus>().Fire(SignalSaveLevel{});
    EXPECT_EQ(game.Settings().GetInt(SettingKey::LEVEL), 1);
    EXPECT_EQ(engine::StoredSettings::Open(file).GetInt(SettingKey::LEVEL), 1)
        << "the file already holds the new value";
    EXPECT_EQ(game.Resolve<MechanicManager>().GetMechanicState(), MechanicState::KNIT)
        << "the rest of the frame still runs in the old scene";

    game.Frames(1);
    EXPECT_EQ(game.runtime.ActiveSceneIndex(), 1);
    EXPECT_EQ(game.Resolve<MechanicManager>().GetMechanicState(), MechanicState::NONE);
}

TEST_F(LevelProgressTest, TheLevelCyclesThroughThreeAndSurvivesARestartOfTheProgram) {
    const fs::path file = SettingsFile();
    // A new harness on the same file stands for a new program run, so the number can pass between
    // rounds only through the file. An absent value counts as 0, which gives 1, 2, 0, 1.
    for (int expected : {1, 2, 0, 1}) {
        GameHarness game(engine::StoredSettings::Open(file));
        game.BootToGameScene();
        game.Resolve<engine::EventBus>().Fire(SignalSaveLevel{});
        game.Frames(1);
        EXPECT_EQ(game.Settings().GetInt(SettingKey::LEVEL), expected);
    }
}

// A stored value out of range plays the first level, and the next level follows the one played.
TEST_F(LevelProgressTest, OutOfRangeStoredLevelsPlayTheFirstLevelAndSaveTheSecond) {
    const struct {
        int stored;
        int saved;
        int read;
    } rows[] = {
        {0, 1, 0},  {1, 2, 1},  {2, 0, 2},  {3, 1, 0},       {4, 1, 0},       {5, 1, 0},
        {-1, 1, 0}, {-2, 1, 0}, {-3, 1, 0}, {INT_MAX, 1, 0}, {INT_MIN, 1, 0},
    };
    // The number saved follows the level read, not the raw value: 4 reads as 0 and saves 1, where
    // (4 + 1) % 3 would be 2. INT_MAX is therefore never incremented.
    for (const auto& row : rows) {
        engine::StoredSettings settings;
        settings.SetInt(SettingKey::LEVEL, row.stored);
        EXPECT_EQ(ReadStoredLevel(settings), row.read) << row.stored;

        // Moves the settings into the game, so they must be read before this.
        GameHarness game(std::move(settings));
        game.BootToGameScene();
        game.Resolve<engine::EventBus>().Fire(SignalSaveLevel{});
        EXPECT_EQ(game.Settings().GetInt(SettingKey::LEVEL), row.saved) << row.stored;
    }
}

TEST_F(LevelProgressTest, AnAbsentLevelReadsAsZero) {
    engine::StoredSettings settings;
    EXPECT_EQ(ReadStoredLevel(settings), 0);
}

}  // namespace
}  // namespace knitting
