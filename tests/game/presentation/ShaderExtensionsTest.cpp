/*
 * Checks how switching a material between transparent and opaque rewrites its blend values,
 * keywords, base colour and render queue. The fixture first puts the material into a state that
 * fits neither mode, so a setting the switch fails to write shows up as a leftover. A table covers
 * each mode with and without a colour argument. Two further tests cover switching there and back,
 * and a mode value that is neither of the two.
 */
#include "game/presentation/ShaderExtensions.h"

#include <optional>

#include <gtest/gtest.h>

#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "tests/game/gameplay/Near.h"

namespace knitting {
namespace {

using BlendMode = ShaderExtensions::BlendMode;
using knitting::testing::Near;

constexpr engine::Color Yarn{0.8f, 0.4f, 0.2f, 1.0f};
// Differs from Yarn in every channel, alpha included, so the result tells which of the two colours
// was used.
constexpr engine::Color Argument{0.1f, 0.2f, 0.3f, 0.9f};

// A material in neither mode: every keyword on, a queue of its own, blend values the switch
// must overwrite.
class ShaderExtensionsTest : public ::testing::Test {
protected:
    ShaderExtensionsTest() {
        material.SetMainColor(Yarn);
        for (const char* keyword : {"_ALPHATEST_ON", "_ALPHABLEND_ON", "_ALPHAPREMULTIPLY_ON"})
            material.EnableKeyword(keyword);
        // 7 appears in no row's expected blend values, so one left untouched cannot pass for one
        // that was set.
        material.SetInt("_SrcBlend", 7);
        material.SetInt("_DstBlend", 7);
        material.SetInt("_ZWrite", 7);
        material.SetRenderQueue(2450);
    }

    engine::Material material{"Part"};
};

struct ModeCase {
    const char* name;
    BlendMode mode;
    std::optional<engine::Color> color;  // absent: the default argument
    int srcBlend, dstBlend, zWrite;
    bool alphaTest, alphaBlend, alphaPremultiply;
    engine::Color baseColor;
    std::optional<int> queue;  // absent: the shader's own
};

class ChangeRenderModeTest : public ShaderExtensionsTest,
                             public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ChangeRenderModeTest, SetsTheBlendValuesKeywordsColourAndQueue) {
    const ModeCase& row = GetParam();
    // The colour is left out of the call instead of being filled in here, so that the function's
    // own default argument is put to the test.
    if (row.color) {
        ShaderExtensions::ChangeRenderMode(material, row.mode, *row.color);
    } else {
        ShaderExtensions::ChangeRenderMode(material, row.mode);
    }
    EXPECT_EQ(material.GetInt("_SrcBlend"), row.srcBlend);
    EXPECT_EQ(material.GetInt("_DstBlend"), row.dstBlend);
    EXPECT_EQ(material.GetInt("_ZWrite"), row.zWrite);
    EXPECT_EQ(material.IsKeywordEnabled("_ALPHATEST_ON"), row.alphaTest);
    EXPECT_EQ(material.IsKeywordEnabled("_ALPHABLEND_ON"), row.alphaBlend);
    EXPECT_EQ(material.IsKeywordEnabled("_ALPHAPREMULTIPLY_ON"), row.alphaPremultiply);
    EXPECT_TRUE(Near(material.GetColor("_BaseColor"), row.baseColor));
    // Without a queue in the row, the material must report its shader's queue and not one of its
    // own.
    EXPECT_EQ(material.RenderQueue(), row.queue.value_or(material.ShaderQueue()));
}

// Opaque writes the colour argument as it is, alpha included. Leaving it out gives (0, 0, 0, 0),
// as OpaqueByDefault expects, so a caller that wants to keep the colour has to pass it.
INSTANTIATE_TEST_SUITE_P(
    Modes, ChangeRenderModeTest,
    ::testing::Values(
        // The colour argument is not used: the main colour keeps its hue at alpha 0.3.
        ModeCase{"Transparent",
                 BlendMode::Transparent,
                 Argument,
                 2,
                 5,
                 0,
                 false,
                 true,
                 false,
                 {0.8f, 0.4f, 0.2f, 0.3f},
                 3000},
        ModeCase{"TransparentByDefault",
                 BlendMode::Transparent,
                 std::nullopt,
                 2,
                 5,
                 0,
                 false,
                 true,
                 false,
                 {0.8f, 0.4f, 0.2f, 0.3f},
                 3000},
        ModeCase{"Opaque", BlendMode::Opaque, Argument, 1, 0, 1, false, false, false, Argument,
                 std::nullopt},
        ModeCase{"OpaqueByDefault",
                 BlendMode::Opaque,
                 std::nullopt,
                 1,
                 0,
                 1,
                 false,
                 false,
                 false,
                 {0.0f, 0.0f, 0.0f, 0.0f},
                 std::nullopt}),
    [](const auto& info) { return info.param.name; });

TEST_F(ShaderExtensionsTest, TransparentThenOpaqueGivesTheColourBackWhole) {
    ShaderExtensions::ChangeRenderMode(material, BlendMode::Transparent);
    EXPECT_TRUE(Near(material.MainColor(), {0.8f, 0.4f, 0.2f, 0.3f}));
    // Yarn has to be passed in again, because the first switch put 0.3 over the material's alpha
    // of 1 and the opaque switch takes its colour from the argument.
    ShaderExtensions::ChangeRenderMode(material, BlendMode::Opaque, Yarn);
    EXPECT_TRUE(Near(material.MainColor(), Yarn));
    EXPECT_EQ(material.RenderQueue(), material.ShaderQueue());
}

// There is no fallback mode: with a value of 2, everything the fixture set must still be in place,
// down to the keywords.
TEST_F(ShaderExtensionsTest, AnotherModeValueChangesNothing) {
    ShaderExtensions::ChangeRenderMode(material, static_cast<BlendMode>(2), Argument);
    EXPECT_EQ(material.GetInt("_SrcBlend"), 7);
    EXPECT_EQ(material.GetInt("_DstBlend"), 7);
    EXPECT_EQ(material.GetInt("_ZWrite"), 7);
    for (const char* keyword : {"_ALPHATEST_ON", "_ALPHABLEND_ON", "_ALPHAPREMULTIPLY_ON"})
        EXPECT_TRUE(material.IsKeywordEnabled(keyword)) << keyword;
    EXPECT_EQ(material.MainColor(), Yarn);
    EXPECT_EQ(material.RenderQueue(), 2450);
}

}  // namespace
}  // namespace knitting
