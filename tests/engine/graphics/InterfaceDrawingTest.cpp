/*
 * Draws canvas elements with the real renderer into an offscreen framebuffer and checks single
 * pixels or counts of lit ones. The first fixture puts a canvas of 100 reference units on a 200
 * pixel screen over a black background, so positions in units double into pixels and whatever is
 * not black was drawn by an element. The button test instead draws the scene of a separate UI
 * harness, because it also has to feed in mouse frames.
 */
#include <gtest/gtest.h>

#include "engine/content/ContentError.h"
#include "engine/content/Picture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/engine/graphics/DrawingHarness.h"
#include "tests/engine/ui/UiHarness.h"

namespace engine::graphics {
namespace {

using engine::testing_support::Author;
using testing_support::Rgba;

constexpr Rgba Black{0, 0, 0, 255};

class InterfaceDrawingTest : public testing_support::DrawingTest {
protected:
    InterfaceDrawingTest() {
        AddCamera();
        canvas.Add<Canvas>().SetReferenceSize({100.0f, 100.0f});  // 2 pixels a unit
    }

    // An element of `size` units centred on the canvas.
    SceneObject& Element(Vec2 size) {
        SceneObject& object = world.scene.CreateObject("Element", &canvas);
        object.Add<RectTransform>().SetSize(size);
        return object;
    }

    // Four pixels of one colour, so the result does not depend on where the picture is sampled.
    // Channels must lie in 0 to 255 to survive the casts.
    static Picture Solid(Rgba c) {
        Picture picture("solid");
        picture.width = 2;
        picture.height = 2;
        for (int i = 0; i < 4; ++i)
            picture.rgba.insert(picture.rgba.end(),
                                {static_cast<std::uint8_t>(c.r), static_cast<std::uint8_t>(c.g),
                                 static_cast<std::uint8_t>(c.b), static_cast<std::uint8_t>(c.a)});
        return picture;
    }

    // This initialiser runs after the base class has built the world and before the constructor's
    // body, which already adds components to the canvas.
    SceneObject& canvas = world.scene.CreateObject("Canvas");
};

TEST_F(InterfaceDrawingTest, AnImageRectShowsItsPictureTintedByItsColour) {
    const Picture orange = Solid({255, 128, 0, 255});
    auto& pictured = Element({50.0f, 20.0f}).Add<Image>();
    pictured.SetPicture(&orange);
    auto& tinted = Element({10.0f, 10.0f}).Add<Image>();
    // 30 units up is 60 pixels, so the centre moves to (100, 160); pixel rows count upwards from
    // the bottom. That is clear of the picture, whose top edge is at row 120.
    tinted.Object().Get<RectTransform>()->SetAnchoredPosition({0.0f, 30.0f});
    tinted.SetColor({0.0f, 1.0f, 0.0f, 1.0f});  // no pixels yet: a plain rect in its colour
    Draw();
    // 100 x 40 pixels round the centre.
    EXPECT_EQ(At(100, 100), (Rgba{255, 128, 0, 255}));
    // The picture spans columns 50 to 150 and rows 80 to 120. These two points lie just inside
    // opposite corners, and the two black ones just outside the left and top edges.
    EXPECT_EQ(At(52, 82), (Rgba{255, 128, 0, 255}));
    EXPECT_EQ(At(147, 117), (Rgba{255, 128, 0, 255}));
    EXPECT_EQ(At(47, 100), Black);
    EXPECT_EQ(At(100, 123), Black);
    EXPECT_EQ(At(100, 160), (Rgba{0, 255, 0, 255}));
}

TEST_F(InterfaceDrawingTest, AFillOfHalfShowsHalfTheImage) {
    struct Case {
        const char* fillMethod;
        // Pixel positions. The image covers 50 to 150 both ways, so a horizontal half lights
        // columns 50 to 100: 60 is shown and 140 hidden.
        Vec2 shown, hidden;
    };
    // Horizontal fills from the left; radial clockwise from the top, so half is the right half.
    for (const Case& c :
         {Case{"horizontal", {60, 100}, {140, 100}}, Case{"radial", {140, 80}, {60, 120}}}) {
        SCOPED_TRACE(c.fillMethod);
        auto& image = Element({50.0f, 50.0f}).Add<Image>();
        Author(image, std::string(R"({"fillAmount": 0.5, "fillMethod": ")") + c.fillMethod + "\"}");
        Draw();
        EXPECT_EQ(At(static_cast<int>(c.shown.x), static_cast<int>(c.shown.y)),
                  (Rgba{255, 255, 255, 255}));
        EXPECT_EQ(At(static_cast<int>(c.hidden.x), static_cast<int>(c.hidden.y)), Black);
        const int covered = Covered();
        // Half of 100 x 100 is 5000 pixels; the margin of 200 allows two rows or columns of edge
        // pixels.
        EXPECT_NEAR(covered, 100 * 100 / 2, 100 * 2);
        // Takes this image out of the drawing, or it would show through in the next case's hidden
        // half and count.
        image.Object().SetActive(false);
    }
}

TEST_F(InterfaceDrawingTest, TextDrawsInItsRectInItsColour) {
    auto& text = Element({100.0f, 30.0f}).Add<Text>();
    Author(text, R"({"text": "Level 1", "fontSize": 20, "color": [1, 1, 1, 1]})");
    Draw();
    const int covered = Covered();
    // Only a floor, since the exact number of lit pixels depends on the font's shapes.
    EXPECT_GT(covered, 200);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            if (At(x, y) != Black) {
                // The rect is 30 units high, so 60 pixels round the middle row: 70 to 130. The
                // assertion stops at the first stray pixel instead of reporting each one.
                ASSERT_TRUE(y >= 70 && y <= 130) << x << ", " << y;
            }
}

TEST_F(InterfaceDrawingTest, AFontThatCannotBeReadIsALoadError) {
    // A path with no file, a file that is no font, and a relative path: each has to fail while the
    // properties are read, before anything is drawn.
    for (const char* font : {"/nonexistent/font.ttf", "/etc/hostname", "relative.ttf"}) {
        Text text;
        EXPECT_THROW(Author(text, std::string(R"({"font": ")") + font + "\"}"), ContentError)
            << font;
    }
}

}  // namespace
}  // namespace engine::graphics

namespace engine::graphics {
namespace {

using DrawingTestWithUi = testing_support::DrawingTest;

TEST_F(DrawingTestWithUi, APressedButtonIsDrawnDarkerUntilItIsReleased) {
    engine::testing_support::UiHarness ui;
    ui.screen = {200, 200};
    ui.scene.SetServices({.clock = &ui.clock,
                          .input = &ui.input,
                          .pointerTargets = &ui.events,
                          .screen = &ui.screen});
    SceneObject& canvas = ui.MakeCanvas({100.0f, 100.0f});
    ui.MakeButton(canvas, "button", {0.0f, 0.0f}, {40.0f, 40.0f});
    // Draws the UI harness's scene, not the fixture's own, and returns the centre pixel, which
    // lies on the button's face.
    const auto face = [&] {
        target->Bind();
        renderer.Draw(ui.scene);
        target->Read(pixels);
        return At(100, 100);
    };
    EXPECT_EQ(face(), (Rgba{255, 255, 255, 255}));
    ui.MouseFrame({100.0f, 100.0f}, true, false);
    const Rgba pressed = face();
    // The exact shade is left open; it must be clearly darker than white, and equal red and blue
    // keep it from being a coloured tint.
    EXPECT_LT(pressed.r, 200) << pressed;
    EXPECT_EQ(pressed.r, pressed.b);
    // Released at the point where it was pressed, so this also completes the one click counted at
    // the end.
    ui.MouseFrame({100.0f, 100.0f}, false, true);
    EXPECT_EQ(face(), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(ui.clicks.size(), 1u);
}

}  // namespace
}  // namespace engine::graphics
