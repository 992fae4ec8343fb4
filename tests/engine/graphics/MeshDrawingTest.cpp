/*
 * Draws small 3D scenes offscreen and checks the pixels, the draw statistics and the heap use of a
 * frame. Most tests add the harness's orthographic camera, which shows 10 pixels a unit on a 200 x
 * 200 screen, so expected positions can be worked out by hand. Draw renders into the shared target
 * and overwrites the harness's pixels and stats, so a test that compares two frames has to copy
 * the first.
 */
#include <gtest/gtest.h>

#include "engine/render/ParticleEffect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/presentation/FixedRatio.h"
#include "tests/engine/graphics/DrawingHarness.h"
#include "tests/support/HeapCounter.h"

namespace engine::graphics {
namespace {

using testing_support::DrawingTest;
using testing_support::Quad;
using testing_support::Rgba;

// The width of the run of lit pixels across the middle row, as a fraction of the screen.
float CoveredWidthFraction(const Pixels& pixels) {
    // Counts lit pixels without checking that they touch, so the result is a width only while the
    // row crosses a single object on a black background.
    int covered = 0;
    const int y = pixels.height / 2;
    for (int x = 0; x < pixels.width; ++x)
        if (pixels.At(x, y)[0] != 0 || pixels.At(x, y)[1] != 0 || pixels.At(x, y)[2] != 0)
            ++covered;
    return static_cast<float>(covered) / static_cast<float>(pixels.width);
}

TEST_F(DrawingTest, AMeshCoversThePixelsOfItsSize) {
    AddCamera();
    AddMesh(Quad(4.0f, 2.0f), {0.8f, 0.2f, 0.2f, 1.0f}, {3.0f, -1.0f, 0.0f});
    Draw();
    // 40 x 20 pixels centred 30 right of and 10 below the screen's centre.
    EXPECT_NE(At(130, 90), (Rgba{0, 0, 0, 255}));
    EXPECT_NE(At(111, 81), (Rgba{0, 0, 0, 255}));
    EXPECT_NE(At(148, 98), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(At(108, 90), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(At(152, 90), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(At(130, 102), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(At(130, 78), (Rgba{0, 0, 0, 255}));
    // The quad's edges fall on pixel boundaries, columns 110 to 150 and rows 80 to 100, so the
    // count can be exact.
    EXPECT_EQ(Covered(), 40 * 20);
    EXPECT_EQ(stats.drawCalls, 1);
    EXPECT_EQ(stats.triangles, 2);
}

TEST_F(DrawingTest, WhatIsNotDrawnLeavesTheCameraBackground) {
    Camera& camera = AddCamera();
    // Blue rather than the harness's black, so the check shows that the camera's own colour filled
    // the screen.
    camera.SetBackgroundColor({0.0f, 0.0f, 1.0f, 1.0f});
    MeshRenderer& disabled = AddMesh(Quad(4.0f, 4.0f), {1.0f, 1.0f, 1.0f, 1.0f});
    disabled.SetEnabled(false);
    MeshRenderer& hidden = AddMesh(Quad(4.0f, 4.0f), {1.0f, 1.0f, 1.0f, 1.0f});
    hidden.Object().SetActive(false);
    SceneObject& inactiveParent = world.scene.CreateObject("Parent");
    inactiveParent.SetActive(false);
    // The mesh itself is active; the inactive parent alone must hide it.
    AddMesh(Quad(4.0f, 4.0f), {1.0f, 1.0f, 1.0f, 1.0f}, {}, &inactiveParent);
    AddMesh(nullptr, {1.0f, 1.0f, 1.0f, 1.0f});
    Draw();
    EXPECT_EQ(At(100, 100), (Rgba{0, 0, 255, 255}));
    // The four are skipped altogether, not drawn and then hidden: no draw call is made for any of
    // them.
    EXPECT_EQ(stats.drawCalls, 0);
}

TEST_F(DrawingTest, OpaqueIsSolidAndHalfAlphaBlendsWithWhatIsBehind) {
    AddCamera();
    AddMesh(Quad(10.0f, 10.0f), {0.0f, 0.0f, 1.0f, 1.0f}, {0.0f, 0.0f, -1.0f});
    // The opaque one is nearer than the blended one: nothing behind it shows through.
    AddMesh(Quad(2.0f, 2.0f), {1.0f, 0.0f, 0.0f, 1.0f}, {-3.0f, 0.0f, 1.0f});
    AddMesh(Quad(2.0f, 2.0f), {1.0f, 0.0f, 0.0f, 0.5f}, {3.0f, 0.0f, 1.0f});
    Draw();
    // Four units above the centre: still on the blue quad, which reaches five, and clear of both
    // red ones, which reach one.
    const Rgba back = At(100, 140);
    const Rgba solid = At(70, 100);
    const Rgba blended = At(130, 100);
    EXPECT_EQ(solid.b, 0) << solid;
    EXPECT_GT(solid.r, 100) << solid;
    // Half the red the opaque quad shows over half the blue behind.
    EXPECT_NEAR(blended.r, (solid.r + back.r) / 2, 4) << blended;
    // The margin of 4 leaves room for rounding to whole colour steps.
    EXPECT_NEAR(blended.b, (solid.b + back.b) / 2, 4) << blended;
}

TEST_F(DrawingTest, TransparentMeshesBlendBackToFront) {
    AddCamera();
    // Authored nearest first; drawn farthest first, so the near red one is blended last.
    AddMesh(Quad(4.0f, 4.0f), {1.0f, 0.0f, 0.0f, 0.5f}, {0.0f, 0.0f, 2.0f});
    AddMesh(Quad(4.0f, 4.0f), {0.0f, 1.0f, 0.0f, 0.5f}, {0.0f, 0.0f, 0.0f});
    Draw();
    // Over black, green drawn first gives half green; red over it halves that again, leaving about
    // a half red to a quarter green before shading. The order of authoring would leave more green
    // than red.
    const Rgba mixed = At(100, 100);
    EXPECT_GT(mixed.r, mixed.g) << mixed;
    EXPECT_GT(mixed.g, 0) << mixed;
}

TEST_F(DrawingTest, TwoRendersOfOneFrameAreByteIdentical) {
    AddCamera();
    AddMesh(Quad(3.0f, 5.0f), {0.3f, 0.7f, 0.2f, 1.0f}, {1.0f, 0.5f, 0.0f});
    AddMesh(Quad(6.0f, 1.0f), {0.9f, 0.7f, 0.2f, 0.4f}, {-1.0f, 0.0f, 2.0f});
    // Must be a copy: Draw returns a reference to the harness's pixels, so a reference here would
    // compare the second frame with itself.
    const Pixels first = Draw();
    EXPECT_EQ(Draw(), first);
}

TEST_F(DrawingTest, AParticleEffectChangesPixelsWhilePlayingAndNoneAfterItEnds) {
    AddCamera();
    SceneObject& object = world.scene.CreateObject("Effect");
    auto& effect = object.Add<ParticleEffect>();
    // Particles can start for 1 second and live half a second, so the effect is over after 1.5
    // seconds; the 72 frames run in all have to outlast that.
    engine::testing_support::Author(effect, R"({"duration": 1.0, "lifetime": 0.5, "size": 0.5})");
    effect.Play();
    world.Frames(6);
    Draw();
    EXPECT_GT(Covered(), 0);
    // Copied because the next Draw overwrites the harness's pixels.
    const Pixels playing = pixels;
    world.Frames(6);
    EXPECT_NE(Draw(), playing) << "the particles move";
    world.Frames(60);
    EXPECT_FALSE(effect.IsPlaying());
    Draw();
    EXPECT_EQ(Covered(), 0);
}

TEST_F(DrawingTest, ASteadyFrameDrawsWithoutAllocating) {
    AddCamera();
    AddMesh(Quad(3.0f, 5.0f), {0.3f, 0.7f, 0.2f, 1.0f});
    AddMesh(Quad(6.0f, 1.0f), {0.9f, 0.7f, 0.2f, 0.4f}, {-1.0f, 0.0f, 2.0f});
    auto& effect = world.scene.CreateObject("Effect").Add<ParticleEffect>();
    effect.Play();
    SceneObject& canvas = world.scene.CreateObject("Canvas");
    canvas.Add<Canvas>();
    world.scene.CreateObject("Image", &canvas).Add<RectTransform>().Object().Add<Image>();
    SceneObject& label = world.scene.CreateObject("Label", &canvas);
    label.Add<RectTransform>();
    label.Add<Text>().SetText("Level 12");
    // A first frame outside the count, so that what is allocated on first use, such as growing
    // buffers, does not count against the steady frames.
    Draw();
    for (int frame = 0; frame < 30; ++frame) {
        world.Frame();
        // Starts counting after the world's step, so only the allocations made by Draw are
        // measured.
        engine::testing_support::HeapCounter heap;
        Draw();
        ASSERT_EQ(heap.Allocations(), 0u) << "frame " << frame;
    }
}

// The fixed horizontal view keeps the level framed: an object spans the same share of the
// screen's width on a portrait and a landscape screen.
TEST_F(DrawingTest, TheFixedHorizontalViewKeepsAnObjectsWidthFraction) {
    Camera& camera = AddCamera();
    camera.SetOrthographic(false);
    camera.Object().Add<knitting::FixedRatio>();
    AddMesh(Quad(2.0f, 2.0f), {1.0f, 1.0f, 1.0f, 1.0f});
    float fractions[2] = {};
    const int sizes[2][2] = {{270, 480}, {480, 270}};
    for (int i = 0; i < 2; ++i) {
        // The order matters: the new screen size must be set before the frame that lets FixedRatio
        // adjust the camera, and that frame must run before drawing.
        SetScreen(sizes[i][0], sizes[i][1]);
        world.Frame();
        Draw();
        fractions[i] = CoveredWidthFraction(pixels);
    }
    // Rules out an object that is not seen at all, since two fractions of zero would pass the
    // comparison below.
    EXPECT_GT(fractions[0], 0.05f);
    // Allows a difference of one and a half pixels on the narrower screen, about 0.0056 of its
    // width.
    EXPECT_NEAR(fractions[0], fractions[1], 1.5f / 270.0f);
}

}  // namespace
}  // namespace engine::graphics
