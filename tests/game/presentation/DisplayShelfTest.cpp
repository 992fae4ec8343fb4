/*
 * Checks which objects on a shelf are shown for a given stored level. Each case stores a level or
 * leaves it unset, hands three child objects to a DisplayShelf on their parent, and compares their
 * active flags after the start and one frame. The level has to be stored before the start.
 */
#include "game/presentation/DisplayShelf.h"

#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/SceneObject.h"
#include "game/state/SettingKey.h"
#include "tests/game/gameplay/GameplayHarness.h"

namespace knitting {
namespace {

using testing::Author;
using testing::GameplayHarness;

struct ShelfCase {
    std::optional<int> stored;  // none: nothing stored yet
    std::vector<bool> shown;
};

class DisplayShelfTest : public ::testing::TestWithParam<ShelfCase> {};

TEST_P(DisplayShelfTest, ShowsTheObjectsOfTheLevelsBeforeTheStoredOne) {
    GameplayHarness game;
    // A case without a value skips the write, which tests a missing key apart from a stored 0.
    if (GetParam().stored) game.settings.SetInt(SettingKey::LEVEL, *GetParam().stored);
    engine::SceneObject& shelf = game.Object("Shelf");
    std::vector<engine::Live<engine::SceneObject>> objects;
    for (int k = 0; k < 3; ++k) {
        engine::SceneObject& object = game.Object("Earlier " + std::to_string(k), &shelf);
        object.SetActive(k != 1);  // as authored, shown or not, the stored level decides
        objects.emplace_back(object);
    }
    Author(game.Add<DisplayShelf>(shelf), "_earlierObjects", objects);
    game.Start();
    game.Frame();
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(objects[static_cast<std::size_t>(k)]->ActiveSelf(),
                  GetParam().shown[static_cast<std::size_t>(k)])
            << "object " << k;
}

// Stored 2 shows objects 0 and 1, the indices below it. For 7 a bare index comparison would show
// all three, so expecting none tells the fallback apart.
INSTANTIATE_TEST_SUITE_P(
    StoredLevels, DisplayShelfTest,
    ::testing::Values(ShelfCase{std::nullopt, {false, false, false}},
                      ShelfCase{0, {false, false, false}}, ShelfCase{1, {true, false, false}},
                      ShelfCase{2, {true, true, false}},
                      ShelfCase{7, {false, false, false}}));  // read as the first level

}  // namespace
}  // namespace knitting
