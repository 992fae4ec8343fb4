/*
 * Checks that the stored level picks exactly one of three variants to show. Each case stores its
 * level first, then starts the scene and reads the flags at once, with no frame in between. The
 * LevelVariants component sits on an object of its own, outside the variants' inactive parent.
 */
#include "game/presentation/LevelVariants.h"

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

struct VariantCase {
    std::optional<int> stored;  // none: nothing stored yet
    std::vector<bool> shown;
};

class LevelVariantsTest : public ::testing::TestWithParam<VariantCase> {};

TEST_P(LevelVariantsTest, OnlyTheStoredLevelsVariantIsShown) {
    GameplayHarness game;
    if (GetParam().stored) game.settings.SetInt(SettingKey::LEVEL, *GetParam().stored);
    // The variants sit under an effect that is switched on only at the finish.
    engine::SceneObject& effect = game.Object("Effect");
    // The parent stays inactive to the end, so the expectations read each variant's own flag.
    effect.SetActive(false);
    std::vector<engine::Live<engine::SceneObject>> variants;
    for (int k = 0; k < 3; ++k)
        variants.emplace_back(game.Object("Variant " + std::to_string(k), &effect));
    Author(game.Add<LevelVariants>(game.Object("Variants")), "_variants", variants);
    game.Start();
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(variants[static_cast<std::size_t>(k)]->ActiveSelf(),
                  GetParam().shown[static_cast<std::size_t>(k)])
            << "variant " << k;
}

// The stored number is the index itself: 1 shows variant 1 alone. A missing value and -4 both give
// variant 0.
INSTANTIATE_TEST_SUITE_P(
    StoredLevels, LevelVariantsTest,
    ::testing::Values(VariantCase{std::nullopt, {true, false, false}},
                      VariantCase{0, {true, false, false}}, VariantCase{1, {false, true, false}},
                      VariantCase{2, {false, false, true}},
                      VariantCase{-4, {true, false, false}}));  // read as the first level

}  // namespace
}  // namespace knitting
