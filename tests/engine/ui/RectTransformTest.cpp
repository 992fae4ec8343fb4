/*
 * Checks how a RectTransform turns anchors, pivot, position and size into a pixel rectangle on the
 * screen. The harness supplies the screen and a canvas with a 1080 by 1920 reference; the tests
 * then set the layout values and compare ScreenRect with rectangles worked out by hand. The cases
 * cover the canvas scale, nested parents, a canvas with its own rect, no canvas at all, and
 * refused values.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/Misuse.h"
#include "engine/ui/Canvas.h"
#include "tests/engine/ui/UiHarness.h"

namespace engine {
namespace {

using testing_support::UiHarness;

// The tolerance of a thousandth of a pixel absorbs float error and the rounded thirds in the
// expected values, such as 586.667 for 586.6666.
void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.min.x, expected.min.x, 1e-3f);
    EXPECT_NEAR(actual.min.y, expected.min.y, 1e-3f);
    EXPECT_NEAR(actual.max.x, expected.max.x, 1e-3f);
    EXPECT_NEAR(actual.max.y, expected.max.y, 1e-3f);
}

// Position moves the pivot away from the anchor point, in canvas units. Size is added to the span
// between the anchors, so it is the full size only where the anchors meet.
struct Layout {
    Vec2 anchorMin;
    Vec2 anchorMax;
    Vec2 pivot;
    Vec2 position;
    Vec2 size;
};

struct LayoutRow {
    std::string name;
    ScreenSize screen;
    Layout layout;
    Rect expected;
};

TEST(RectTransformTest, AnElementOnACanvasLaysOutByAnchorsPivotAndTheCanvasScale) {
    const Layout centred{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}};
    // On the 540-wide screen the scale is 0.5, so the pivot lands at x = 540 - 20 = 520 and y =
    // 20. A size of 100 by 50 pixels then reaches left and up from there, giving 420 to 520 and 20
    // to 70.
    const Layout corner{{1, 0}, {1, 0}, {1, 0}, {-40, 40}, {200, 100}};
    // A negative size shrinks the stretched span: 1080 - 100 = 980 units, centred, runs from 50 to
    // 1030.
    const Layout inset{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -100}};
    const Layout topBar{{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -50}, {200, 100}};
    const std::vector<LayoutRow> rows{
        {"centred, reference screen", {1080, 1920}, centred, {{490, 910}, {590, 1010}}},
        {"centred, half-size screen", {540, 960}, centred, {{245, 455}, {295, 505}}},
        {"bottom-right corner, reference screen", {1080, 1920}, corner, {{840, 40}, {1040, 140}}},
        {"bottom-right corner, half-size screen", {540, 960}, corner, {{420, 20}, {520, 70}}},
        {"stretched with an inset, reference screen",
         {1080, 1920},
         inset,
         {{50, 50}, {1030, 1870}}},
        {"stretched with an inset, half-size screen", {540, 960}, inset, {{25, 25}, {515, 935}}},
        // Only the width sets the scale: a taller phone keeps sizes and gains room at the top.
        {"top-anchored, taller screen", {1080, 2400}, topBar, {{440, 2250}, {640, 2350}}},
        {"top-anchored, wider screen",
         {1440, 1920},
         topBar,
         {{586.667f, 1720}, {853.333f, 1853.333f}}},
    };
    for (const LayoutRow& row : rows) {
        SCOPED_TRACE(row.name);
        UiHarness ui;
        ui.screen = row.screen;
        SceneObject& canvas = ui.MakeCanvas();
        RectTransform& rect = ui.scene.CreateObject("element", &canvas).Add<RectTransform>();
        rect.SetAnchors(row.layout.anchorMin, row.layout.anchorMax);
        rect.SetPivot(row.layout.pivot);
        rect.SetAnchoredPosition(row.layout.position);
        rect.SetSize(row.layout.size);
        ExpectRect(rect.ScreenRect(), row.expected);
    }
}

TEST(RectTransformTest, ChildrenLayOutInTheNearestPlacedAncestorAndFollowTheScreen) {
    UiHarness ui;
    SceneObject& canvas = ui.MakeCanvas();
    // The bottom half of the screen, then a plain object that places nothing, then a button bar
    // hanging from the panel's top edge.
    RectTransform& panel = ui.scene.CreateObject("panel", &canvas).Add<RectTransform>();
    panel.SetAnchors({0, 0}, {1, 0.5f});
    // With the anchors apart, a zero size means exactly the anchored area, here 1080 by 960
    // pixels.
    panel.SetSize({0, 0});
    SceneObject& group = ui.scene.CreateObject("group", &panel.Object());
    RectTransform& bar = ui.MakeElement(group, "bar", {0.5f, 1}, {0.5f, 1}, {0, 0}, {200, 100});

    ExpectRect(panel.ScreenRect(), {{0, 0}, {1080, 960}});
    // The bar's top centre sits on the panel's top edge at (540, 960), as if the group between
    // them were not there.
    ExpectRect(bar.ScreenRect(), {{440, 860}, {640, 960}});

    // No frame runs after this change, so the rectangles must be worked out from the current
    // screen when asked for, not kept from the earlier calls.
    ui.screen = {540, 960};
    ExpectRect(panel.ScreenRect(), {{0, 0}, {540, 480}});
    ExpectRect(bar.ScreenRect(), {{220, 430}, {320, 480}});
}

TEST(RectTransformTest, ACanvasCoversTheScreenEvenWithARectOfItsOwn) {
    UiHarness ui;
    ui.screen = {720, 1280};
    SceneObject& canvas = ui.MakeCanvas();
    RectTransform& own = canvas.Add<RectTransform>();
    // This size must have no effect on the result, since the canvas object's rect is the whole
    // screen.
    own.SetSize({10, 10});
    ExpectRect(own.ScreenRect(), {{0, 0}, {720, 1280}});
    EXPECT_FLOAT_EQ(canvas.Get<Canvas>()->Scale(), 720.0f / 1080.0f);
}

TEST(RectTransformTest, WithNoCanvasAboveTheScreenIsTheParentAtOnePixelPerUnit) {
    UiHarness ui;
    ui.screen = {540, 960};
    SceneObject& root = ui.scene.CreateObject("root");
    // The screen is half the usual reference width, so a scale wrongly taken from it would halve
    // these numbers; at one pixel per unit, 10 + 30 gives the right edge at 40.
    RectTransform& rect = ui.MakeElement(root, "loose", {0, 0}, {0, 0}, {10, 20}, {30, 40});
    ExpectRect(rect.ScreenRect(), {{10, 20}, {40, 60}});
}

TEST(RectTransformTest, AnInterfaceElementIsAnObjectWithARect) {
    UiHarness ui;
    SceneObject& canvas = ui.MakeCanvas();
    SceneObject& element = ui.MakeElement(canvas, "e", {0, 0}, {0, 0}, {0, 0}, {1, 1}).Object();
    EXPECT_TRUE(RectTransform::IsInterfaceElement(element));
    EXPECT_FALSE(RectTransform::IsInterfaceElement(canvas));
    EXPECT_FALSE(RectTransform::IsInterfaceElement(ui.scene.CreateObject("plain")));
}

TEST(RectTransformTest, BadAnchorsAndReferenceSizesAreReportedAndChangeNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    UiHarness ui;
    SceneObject& canvas = ui.MakeCanvas();
    RectTransform& rect = ui.scene.CreateObject("e", &canvas).Add<RectTransform>();
    // In order: a minimum right of the maximum, a value above 1, one below 0, and NaN. After a
    // refusal both anchors must still hold their default of 0.5, so neither half of a bad pair is
    // stored.
    const std::vector<std::pair<Vec2, Vec2>> badAnchors{
        {{0.6f, 0}, {0.4f, 1}}, {{0, 0}, {1.5f, 1}}, {{-0.1f, 0}, {1, 1}}, {{nan, 0}, {1, 1}}};
    for (const auto& [min, max] : badAnchors) {
        EXPECT_THROW(rect.SetAnchors(min, max), Misuse);
        EXPECT_EQ(rect.AnchorMin(), Vec2(0.5f));
        EXPECT_EQ(rect.AnchorMax(), Vec2(0.5f));
    }
    Canvas& own = *canvas.Get<Canvas>();
    // Zero, negative and NaN sides are refused, and the size set by MakeCanvas stays.
    for (const Vec2 size : {Vec2(0, 1920), Vec2(1080, -1), Vec2(nan, 1920)}) {
        EXPECT_THROW(own.SetReferenceSize(size), Misuse);
        EXPECT_EQ(own.ReferenceSize(), Vec2(1080, 1920));
    }
}

}  // namespace
}  // namespace engine
