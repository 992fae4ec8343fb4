/*
 * Checks that RowLayout centres its active children in a row with even gaps, first when it is
 * enabled and again in a late update after one child is hidden.
 */
#include <gtest/gtest.h>

#include "engine/ui/RowLayout.h"
#include "tests/engine/ui/UiHarness.h"

namespace engine {
namespace {

TEST(RowLayoutTest, ActiveChildrenSitSideBySideCentredAndAHiddenOneLeavesNoGap) {
    testing_support::UiHarness ui;
    SceneObject& canvas = ui.MakeCanvas();
    RectTransform& row =
        ui.MakeElement(canvas, "row", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1000, 200});
    RectTransform& a = ui.MakeElement(row.Object(), "a", {0, 0}, {0, 0}, {0, 0}, {100, 100});
    RectTransform& b = ui.MakeElement(row.Object(), "b", {0, 0}, {0, 0}, {0, 0}, {100, 100});
    RectTransform& c = ui.MakeElement(row.Object(), "c", {0, 0}, {0, 0}, {0, 0}, {100, 100});
    ui.scene.Awaken();
    row.Object().Add<RowLayout>();  // default spacing 20, arranged when enabled

    // Three widths of 100 and two gaps of 20 make 340, so the first centre is -170 + 50 = -120.
    EXPECT_EQ(a.AnchoredPosition(), Vec2(-120, 0));
    EXPECT_EQ(b.AnchoredPosition(), Vec2(0, 0));
    EXPECT_EQ(c.AnchoredPosition(), Vec2(120, 0));

    b.Object().SetActive(false);
    ui.scene.RunStarts();
    ui.scene.RunLateUpdates();
    // Two children make 220, so the centres move to -110 + 50 = -60 and 60, leaving the 20 unit
    // gap.
    EXPECT_EQ(a.AnchoredPosition(), Vec2(-60, 0));
    EXPECT_EQ(c.AnchoredPosition(), Vec2(60, 0));
    EXPECT_LT(a.ScreenRect().max.x, c.ScreenRect().min.x) << "the two never overlap";
}

}  // namespace
}  // namespace engine
