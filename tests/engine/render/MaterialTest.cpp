/*
 * Checks a material as a set of named colours, integers and keywords with a render queue. Each
 * test works on a material alone, without a scene: reading back what was set, the defaults of
 * names never set, the independence of copies, and writes that must not touch the heap.
 */
#include "engine/render/Material.h"

#include <gtest/gtest.h>

#include "engine/scene/Misuse.h"
#include "tests/support/HeapCounter.h"

namespace engine {
namespace {

const Color rose{0.93f, 0.55f, 0.63f, 1.0f};
const Color halfNavy{0.12f, 0.18f, 0.4f, 0.5f};

TEST(MaterialTest, TheMainColourIsTheBaseColourProperty) {
    Material material("wool");
    EXPECT_EQ(material.MainColor(), (Color{1.0f, 1.0f, 1.0f, 1.0f})) << "opaque white at first";
    material.SetMainColor(rose);
    EXPECT_EQ(material.GetColor("_BaseColor"), rose);
    // Writing through the name must show in MainColor too, so the two are one value and not two
    // kept in step by one setter.
    material.SetColor("_BaseColor", halfNavy);
    EXPECT_EQ(material.MainColor(), halfNavy);
}

TEST(MaterialTest, PropertiesAndKeywordsAreKeptByName) {
    Material material;
    // Reading a name that was never set gives 0 or a default Color and is not an error.
    EXPECT_EQ(material.GetInt("_ZWrite"), 0);
    EXPECT_EQ(material.GetColor("_EmissionColor"), Color{});
    material.SetInt("_SrcBlend", 5);
    material.SetInt("_DstBlend", 10);
    material.SetInt("_SrcBlend", 1);
    EXPECT_EQ(material.GetInt("_SrcBlend"), 1);
    EXPECT_EQ(material.GetInt("_DstBlend"), 10);

    material.EnableKeyword("_ALPHABLEND_ON");
    // Enabling twice must count as once, and disabling a keyword that was never enabled must do
    // nothing.
    material.EnableKeyword("_ALPHABLEND_ON");
    material.EnableKeyword("_ALPHATEST_ON");
    material.DisableKeyword("_ALPHATEST_ON");
    material.DisableKeyword("_ALPHAPREMULTIPLY_ON");
    EXPECT_TRUE(material.IsKeywordEnabled("_ALPHABLEND_ON"));
    EXPECT_FALSE(material.IsKeywordEnabled("_ALPHATEST_ON"));
    EXPECT_FALSE(material.IsKeywordEnabled("_ALPHAPREMULTIPLY_ON"));
}

TEST(MaterialTest, QueueMinusOneGivesBackTheShadersQueue) {
    Material material;
    EXPECT_EQ(material.RenderQueue(), material.ShaderQueue());
    material.SetRenderQueue(3000);
    EXPECT_EQ(material.RenderQueue(), 3000);
    // -1 removes the override, so the queue falls back to the shader's 2000.
    material.SetRenderQueue(-1);
    EXPECT_EQ(material.RenderQueue(), material.ShaderQueue());
    EXPECT_EQ(material.ShaderQueue(), 2000);
}

TEST(MaterialTest, AQueueBelowMinusOneIsAMisuseThatChangesNothing) {
    Material material;
    // Set to something other than the default, so that a refused call which reset the queue would
    // be noticed.
    material.SetRenderQueue(2450);
    EXPECT_THROW(material.SetRenderQueue(-2), Misuse);
    EXPECT_EQ(material.RenderQueue(), 2450);
}

TEST(MaterialTest, ACopyHasEveryValueAndIsIndependent) {
    Material original("guide");
    original.SetMainColor(halfNavy);
    original.SetInt("_ZWrite", 1);
    original.EnableKeyword("_ALPHABLEND_ON");
    original.SetRenderQueue(3000);

    const std::shared_ptr<Material> copy = original.Copy();
    ASSERT_NE(copy.get(), &original);
    EXPECT_EQ(copy->Name(), "guide");
    EXPECT_EQ(copy->MainColor(), halfNavy);
    EXPECT_EQ(copy->GetInt("_ZWrite"), 1);
    EXPECT_TRUE(copy->IsKeywordEnabled("_ALPHABLEND_ON"));
    EXPECT_EQ(copy->RenderQueue(), 3000);

    // Every value changed here differs from the original's, so storage shared between the two
    // would show in the checks below.
    copy->SetMainColor(rose);
    copy->SetInt("_ZWrite", 0);
    copy->DisableKeyword("_ALPHABLEND_ON");
    EXPECT_EQ(original.MainColor(), halfNavy);
    EXPECT_EQ(original.GetInt("_ZWrite"), 1);
    EXPECT_TRUE(original.IsKeywordEnabled("_ALPHABLEND_ON"));
}

// A colour animation writes the main colour every frame.
TEST(MaterialTest, SettingAPropertyThatExistsAllocatesNothing) {
    Material material;
    // The first write of a name may need room for it, so these two happen before counting starts.
    // The base colour is not written beforehand, so a new material must already have a place for
    // it.
    material.SetInt("_ZWrite", 1);
    material.SetColor("_EmissionColor", rose);
    const testing_support::HeapCounter heap;
    for (int frame = 0; frame < 10; ++frame) {
        material.SetMainColor(Lerp(rose, halfNavy, static_cast<float>(frame) / 10));
        material.SetColor("_EmissionColor", halfNavy);
        material.SetInt("_ZWrite", frame);
    }
    EXPECT_EQ(heap.Allocations(), 0u);
}

}  // namespace
}  // namespace engine
