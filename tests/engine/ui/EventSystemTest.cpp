/*
 * Runs frames of touch and mouse input through a scene and checks which buttons click, what a
 * pointer is over and which element is selected. UiHarness queues the input of one frame, samples
 * it and runs the event system; each button made through it appends its object's name to
 * ui.clicks, so most tests compare that list. A press and its release go in separate frames, which
 * is why Tap runs two. Scene::Destroy only requests removal and ApplyDestructions carries it out,
 * so some tests look at the time between the two.
 */
#include "engine/ui/EventSystem.h"

#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "tests/engine/ui/UiHarness.h"
#include "tests/support/HeapCounter.h"

namespace engine {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing_support::HeapCounter;
using testing_support::UiHarness;

using Clicks = std::vector<std::string>;

// On the reference screen, where a canvas unit is a pixel and the canvas's centre is (540, 960).
constexpr Vec2 overA{240, 960};  // button "A", 200 x 100 centred 300 left of the centre
// The canvas centre plus the button's offset: 540 + 300 = 840. The button spans x 740 to 940 and y
// 910 to 1010.
constexpr Vec2 overB{840, 960};  // button "B", as far right
// Well below both buttons, whose lower edge is at y 910.
constexpr Vec2 openScreen{540, 300};

// The finger defaults to 0, which suits tests with a single touch; tests with several fingers pass
// distinct ids.
Touch At(Vec2 position, TouchPhase phase, int finger = 0) {
    return {.fingerId = finger, .position = position, .phase = phase};
}

// Two buttons side by side on a reference-size canvas.
class EventSystemTest : public testing::Test {
protected:
    EventSystemTest()
        : canvas(ui.MakeCanvas()),
          a(ui.MakeButton(canvas, "A", {-300, 0})),
          b(ui.MakeButton(canvas, "B", {300, 0})) {}

    // Members initialise in declaration order, and each one here is built from those above it, so
    // `ui` must stay first and `canvas` before the buttons.
    UiHarness ui;
    SceneObject& canvas;
    Button& a;
    Button& b;
};

// One frame of a pointer's path, written in touch phases for the mouse rows as well.
struct Step {
    TouchPhase phase;
    Vec2 at;
};

struct ClickRow {
    std::string name;
    bool mouse;
    std::vector<Step> steps;
    Clicks clicks;
};

TEST(EventSystemClickTest, AClickIsAReleaseOverTheButtonThePointerWentDownOn) {
    using enum TouchPhase;
    // Only the two ends of the path decide: the row that slides off and returns still clicks,
    // while a press and release over different targets click neither.
    const std::vector<ClickRow> rows{
        {"a tap on a button", false, {{Began, overA}, {Ended, overA}}, {"A"}},
        {"a mouse click on a button", true, {{Began, overA}, {Ended, overA}}, {"A"}},
        {"held over several frames",
         false,
         {{Began, overA}, {Stationary, overA}, {Stationary, overA}, {Ended, overA}},
         {"A"}},
        {"slid off and back before the release",
         false,
         {{Began, overA}, {Moved, openScreen}, {Moved, overA}, {Ended, overA}},
         {"A"}},
        {"released on open screen", false, {{Began, overA}, {Ended, openScreen}}, {}},
        {"pressed on one button, released on another", false, {{Began, overA}, {Ended, overB}}, {}},
        {"the same with the mouse", true, {{Began, overA}, {Ended, overB}}, {}},
        {"pressed on open screen, released on a button",
         false,
         {{Began, openScreen}, {Ended, overA}},
         {}},
    };
    for (const ClickRow& row : rows) {
        SCOPED_TRACE(row.name);
        // A new harness for each row keeps clicks and a press in progress from leaking into the
        // next one.
        UiHarness ui;
        SceneObject& canvas = ui.MakeCanvas();
        ui.MakeButton(canvas, "A", {-300, 0});
        ui.MakeButton(canvas, "B", {300, 0});
        for (const Step& step : row.steps) {
            if (row.mouse) {
                // The mouse has no phases, so Began becomes the button-down flag and Ended the
                // button-up flag; another phase would set neither.
                ui.MouseFrame(step.at, step.phase == Began, step.phase == Ended);
            } else {
                ui.TouchFrame({At(step.at, step.phase)});
            }
        }
        EXPECT_EQ(ui.clicks, row.clicks);
    }
}

TEST(EventSystemClickTest, HitTestingFollowsAnchorsAndTheCanvasScaleOnEachScreen) {
    UiHarness ui;
    SceneObject& canvas = ui.MakeCanvas();
    // 40 units in from the bottom-right corner.
    ui.MakeButton(ui.MakeElement(canvas, "corner", {1, 0}, {1, 0}, {-40, 40}, {200, 100}));
    // Hanging from the top edge of a panel that fills the bottom half.
    RectTransform& panel = ui.MakeElement(canvas, "panel", {0, 0}, {0, 0}, {0, 0}, {0, 0});
    // With size zero, the stretched panel is exactly its anchor rectangle: 1080 x 960 on the
    // reference screen. Its top edge is then y 960, from which the bar's top-centre pivot hangs
    // it.
    panel.SetAnchors({0, 0}, {1, 0.5f});
    ui.MakeButton(ui.MakeElement(panel.Object(), "bar", {0.5f, 1}, {0.5f, 1}, {0, 0}, {200, 100}));

    // The taps that expect no click mostly lie just past an edge: 1045 is 5 right of the corner
    // button's edge, 35 is 5 below it, and 965 is 5 above the bar. The point (1000, 100) hits on
    // the reference screen and is outside the half-size one.
    struct Row {
        ScreenSize screen;
        Vec2 tap;
        Clicks clicks;
    };
    // The corner button covers (840, 40)-(1040, 140) on the reference screen and
    // (420, 20)-(520, 70) on a half-size one; the bar (440, 860)-(640, 960), then
    // (220, 430)-(320, 480).
    const std::vector<Row> rows{
        {{1080, 1920}, {1000, 100}, {"corner"}}, {{1080, 1920}, {1045, 100}, {}},
        {{1080, 1920}, {1000, 35}, {}},          {{1080, 1920}, {540, 900}, {"bar"}},
        {{1080, 1920}, {540, 965}, {}},          {{540, 960}, {500, 50}, {"corner"}},
        {{540, 960}, {1000, 100}, {}},           {{540, 960}, {525, 50}, {}},
        {{540, 960}, {270, 450}, {"bar"}},       {{540, 960}, {270, 485}, {}},
    };
    // One run throughout: the screen changes between taps.
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.screen.width << "x" << row.screen.height << " at ("
                                        << row.tap.x << ", " << row.tap.y << ")");
        // The scene holds a pointer to ui.screen, so this assignment is all it takes to change the
        // screen for the next frame.
        ui.screen = row.screen;
        // The harness is shared by all rows here, so the previous row's clicks have to be dropped.
        ui.clicks.clear();
        ui.Tap(row.tap);
        EXPECT_EQ(ui.clicks, row.clicks);
    }
}

TEST(EventSystemClickTest, AButtonThatStopsTakingThePointerAtAnyTimeGivesNoClick) {
    using Change = std::function<void(Button&)>;
    // Each row's two changes are called unconditionally, and calling an empty std::function
    // throws, so "no change" needs a callable that does nothing.
    const Change nothing = [](Button&) {};
    const Change hide = [](Button& button) { button.Object().SetActive(false); };
    const Change hideParent = [](Button& button) { button.Object().Parent()->SetActive(false); };
    struct Row {
        std::string name;
        Change beforePress;
        Change betweenPressAndRelease;
        bool clicks;
    };
    // The rows that undo their change before the release matter most. The button looks normal
    // again when the finger lifts, so a check made only at the release would give a click.
    const std::vector<Row> rows{
        {"left alone", nothing, nothing, true},
        {"its object inactive", hide, nothing, false},
        {"inside an inactive parent", hideParent, nothing, false},
        {"not interactable", [](Button& button) { button.SetInteractable(false); }, nothing, false},
        {"the button disabled", [](Button& button) { button.SetEnabled(false); }, nothing, false},
        {"hidden after the press", nothing, hide, false},
        {"hidden and shown again", nothing,
         [](Button& button) {
             // No frame runs between these two calls, so the press must be ended by the change
             // itself and not by comparing the state from frame to frame.
             button.Object().SetActive(false);
             button.Object().SetActive(true);
         },
         false},
        {"its parent hidden and shown again", nothing,
         [](Button& button) {
             // The button's own active flag is never touched here; losing the parent alone has to
             // end the press.
             button.Object().Parent()->SetActive(false);
             button.Object().Parent()->SetActive(true);
         },
         false},
        {"made not interactable and back", nothing,
         [](Button& button) {
             button.SetInteractable(false);
             button.SetInteractable(true);
         },
         false},
        {"disabled and enabled again", nothing,
         [](Button& button) {
             button.SetEnabled(false);
             button.SetEnabled(true);
         },
         false},
        {"destroyed", nothing, [](Button& button) { button.GetScene().Destroy(button.Object()); },
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        UiHarness ui;
        // The extra group gives the parent rows an object to hide that is neither the button nor
        // the canvas.
        SceneObject& group = ui.scene.CreateObject("group", &ui.MakeCanvas());
        Button& button = ui.MakeButton(group, "A", {0, 0});
        row.beforePress(button);
        ui.TouchFrame({At({540, 960}, TouchPhase::Began)});
        // In the "destroyed" row the button is only marked for destruction here, so the release
        // arrives while a press on a dying button is pending.
        row.betweenPressAndRelease(button);
        ui.TouchFrame({At({540, 960}, TouchPhase::Ended)});
        // The body stops using `button` after the change and judges by the recorded clicks alone.
        EXPECT_EQ(ui.clicks.size(), row.clicks ? 1u : 0u);
    }
}

// Sibling order and nesting decide what is on top: a later sibling lies over an earlier one and
// its children, and a child lies over its parent. The element on top takes the press even when no
// click can come of it.
TEST(EventSystemClickTest, TheTopmostElementTakesThePress) {
    using Build = std::function<void(UiHarness&, SceneObject & canvas)>;
    // A pointer-target image over the whole button area at the centre.
    const auto cover = [](UiHarness& ui, SceneObject& parent) -> Image& {
        // At 300 x 300 the image extends past the 200 x 100 button on every side, and it has no
        // Button of its own.
        return ui.MakeElement(parent, "cover", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 300})
            .Object()
            .Add<Image>();
    };
    // The icon is an image without a Button, placed at the centre where the tap lands, so it is
    // what the pointer hits first.
    const auto icon = [](UiHarness& ui, Button& button) {
        ui.MakeElement(button.Object(), "icon", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 50})
            .Object()
            .Add<Image>();
    };
    struct Row {
        std::string name;
        Build build;
        Clicks clicks;
    };
    const std::vector<Row> rows{
        {"a later sibling covers an earlier one",
         [](UiHarness& ui, SceneObject& canvas) {
             ui.MakeButton(canvas, "under", {0, 0});
             ui.MakeButton(canvas, "over", {0, 0});
         },
         {"over"}},
        {"a later sibling covers an earlier one's children",
         [&](UiHarness& ui, SceneObject& canvas) {
             // The icon is nested deeper than "over" but belongs to the earlier sibling, so depth
             // alone must not put it on top.
             icon(ui, ui.MakeButton(canvas, "under", {0, 0}));
             ui.MakeButton(canvas, "over", {0, 0});
         },
         {"over"}},
        {"a child covers its parent",
         [](UiHarness& ui, SceneObject& canvas) {
             ui.MakeButton(ui.MakeButton(canvas, "parent", {0, 0}).Object(), "child", {0, 0});
         },
         {"child"}},
        {"a press on a button's icon presses the button",
         [&](UiHarness& ui, SceneObject& canvas) {
             // The topmost hit is the icon, which has no Button, so the press goes to the button
             // that is its parent.
             icon(ui, ui.MakeButton(canvas, "A", {0, 0}));
         },
         {"A"}},
        {"a pointer-target image above a button blocks it",
         [&](UiHarness& ui, SceneObject& canvas) {
             ui.MakeButton(canvas, "under", {0, 0});
             // Unlike the icon, the cover is a child of the canvas with no button above it in the
             // tree, so the press it takes reaches nobody.
             cover(ui, canvas);
         },
         {}},
        {"an image that is not a pointer target lets the press through",
         [&](UiHarness& ui, SceneObject& canvas) {
             ui.MakeButton(canvas, "under", {0, 0});
             cover(ui, canvas).SetRaycastTarget(false);
         },
         {"under"}},
        {"a disabled image lets the press through",
         [&](UiHarness& ui, SceneObject& canvas) {
             ui.MakeButton(canvas, "under", {0, 0});
             cover(ui, canvas).SetEnabled(false);
         },
         {"under"}},
        {"an inactive button above lets the press through",
         [](UiHarness& ui, SceneObject& canvas) {
             ui.MakeButton(canvas, "under", {0, 0});
             // Inactive objects are left out of hit testing, in contrast to the last row, where
             // the button stays visible.
             ui.MakeButton(canvas, "over", {0, 0}).Object().SetActive(false);
         },
         {"under"}},
        {"a button that is not interactable still covers the one below",
         [](UiHarness& ui, SceneObject& canvas) {
             ui.MakeButton(canvas, "under", {0, 0});
             // The expected list is empty, not "under": switching off interaction stops the click
             // but does not open a hole to the button below.
             ui.MakeButton(canvas, "over", {0, 0}).SetInteractable(false);
         },
         {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        UiHarness ui;
        row.build(ui, ui.MakeCanvas());
        ui.Tap({540, 960});
        EXPECT_EQ(ui.clicks, row.clicks);
    }
}

TEST_F(EventSystemTest, EachFingerClicksOnlyTheButtonItPressed) {
    ui.TouchFrame({At(overA, TouchPhase::Began, 0), At(overB, TouchPhase::Began, 1)});
    // Finger 0 slides onto B and lifts there; finger 1 lifts where it went down.
    ui.TouchFrame({At(overB, TouchPhase::Ended, 0), At(overB, TouchPhase::Ended, 1)});
    // Finger 0 pressed A and lifted over B, so it clicks neither. The one "B" comes from finger 1,
    // and the exact match would catch a second.
    EXPECT_THAT(ui.clicks, ElementsAre("B"));
}

TEST_F(EventSystemTest, APointerIsOverAnElementWhenAVisiblePointerTargetLiesUnderIt) {
    // A pointer-target image, a decoration and a hidden button, in a column at the centre.
    constexpr Vec2 overPanel{540, 1560};
    // The canvas centre is at y 960, so an offset of -600 gives 360; likewise +300 gives 1260 for
    // the hidden button and +600 gives 1560 for the panel.
    constexpr Vec2 overDecoration{540, 360};
    constexpr Vec2 overHidden{540, 1260};
    ui.MakeElement(canvas, "panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 600}, {200, 100})
        .Object()
        .Add<Image>();
    ui.MakeElement(canvas, "decoration", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -600}, {200, 100})
        .Object()
        .Add<Image>()
        .SetRaycastTarget(false);
    ui.MakeButton(canvas, "hidden", {0, 300}).Object().SetActive(false);

    struct Row {
        std::string name;
        std::vector<Touch> touches;  // none: the mouse, at `mouse`
        Vec2 mouse;
        // A finger id or MousePointerId, not an index into `touches`: the rows with two touches
        // use ids 3 and 5 to tell the two apart.
        int asked;
        bool over;
    };
    using enum TouchPhase;
    // The touches arrive as Stationary with no Began before them, so a pointer's first appearance
    // must be enough to find what it is over.
    const std::vector<Row> rows{
        {"no touch, the mouse over a button: finger 0 is not down", {}, overA, 0, false},
        {"the mouse pointer itself", {}, overA, EventSystem::MousePointerId, true},
        {"the first touch over a button", {At(overA, Stationary)}, {}, 0, true},
        {"two touches, asking for the first, on open screen",
         {At(openScreen, Stationary, 3), At(overA, Stationary, 5)},
         {},
         3,
         false},
        {"two touches, asking for the second, over a button",
         {At(openScreen, Stationary, 3), At(overA, Stationary, 5)},
         {},
         5,
         true},
        {"a pointer-target image", {At(overPanel, Stationary)}, {}, 0, true},
        {"a decoration", {At(overDecoration, Stationary)}, {}, 0, false},
        {"a hidden button", {At(overHidden, Stationary)}, {}, 0, false},
        {"a finger that is not down", {At(overA, Stationary)}, {}, 7, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        for (std::size_t i = 0; i < row.touches.size(); ++i)
            ui.feed.next.touches[i] = row.touches[i];
        // The frame is filled by hand because TouchFrame reads the first touch of its list, and
        // the mouse rows have none.
        ui.feed.next.touchCount = static_cast<int>(row.touches.size());
        // With touches present the pointer follows the first one, as TouchFrame does; otherwise it
        // is the row's mouse position.
        ui.feed.next.pointer = row.touches.empty() ? row.mouse : row.touches.front().position;
        ui.Frame();
        EXPECT_EQ(ui.events.IsPointerOverElement(row.asked), row.over);
    }
}

TEST_F(EventSystemTest, OverAnElementIsJudgedByThisFramesPosition) {
    using enum TouchPhase;
    const EventSystem& events = ui.events;
    ui.TouchFrame({At(overA, Began)});
    EXPECT_TRUE(events.IsPointerOverElement(0));
    ui.TouchFrame({At(openScreen, Moved)});
    EXPECT_FALSE(events.IsPointerOverElement(0));
    ui.TouchFrame({At(overB, Moved)});
    EXPECT_TRUE(events.IsPointerOverElement(0));
    ui.TouchFrame({At(overB, Ended)});
    EXPECT_TRUE(events.IsPointerOverElement(0)) << "a touch still counts in the frame it ends";
    // Nothing was queued for this frame, so finger 0 is no longer among the touches and is over
    // nothing.
    ui.Frame();
    EXPECT_FALSE(events.IsPointerOverElement(0));
}

// The scene is hit-tested only when a pointer acts; presses and releases always see it afresh.
TEST_F(EventSystemTest, APointerAtRestKeepsWhatItWasLastFoundOver) {
    using enum TouchPhase;
    const EventSystem& events = ui.events;
    ui.TouchFrame({At(overA, Began)});
    // No pointer acts here, so the frame below keeps the answer found at the press although A is
    // now hidden.
    a.Object().SetActive(false);
    ui.TouchFrame({At(overA, Stationary)});
    EXPECT_TRUE(events.IsPointerOverElement(0)) << "nothing acted since the press";
    // One pixel aside is still within A's area, so the answer turns false because the move causes
    // a new hit test that finds A hidden.
    ui.TouchFrame({At(overA + Vec2{1, 0}, Moved)});
    EXPECT_FALSE(events.IsPointerOverElement(0));

    a.Object().SetActive(true);
    // The phase says at rest, but the position goes back from x 241 to 240; that difference alone
    // must count as a move.
    ui.TouchFrame({At(overA, Stationary)});
    EXPECT_TRUE(events.IsPointerOverElement(0)) << "a move, even one reported as at rest";
    ui.TouchFrame({At(overA, Ended)});
    EXPECT_THAT(ui.clicks, IsEmpty()) << "hiding A ended its press";
    // A new finger presses and releases the visible button, showing that the ended press does not
    // block later ones.
    ui.TouchFrame({At(overA, Began, 2)});
    ui.TouchFrame({At(overA, Ended, 2)});
    EXPECT_THAT(ui.clicks, ElementsAre("A"));
}

TEST_F(EventSystemTest, APressOnAButtonSelectsItAndADestroyedSelectionCountsAsNone) {
    const EventSystem& events = ui.events;
    EXPECT_FALSE(events.HasSelectedElement());
    ui.TouchFrame({At(overA, TouchPhase::Began)});
    // Lifting on open screen gives no click, so the selection checked below comes from the press
    // alone.
    ui.TouchFrame({At(openScreen, TouchPhase::Ended)});
    EXPECT_TRUE(events.HasSelectedElement()) << "the selection outlives the press";
    EXPECT_EQ(events.SelectedElement().Get(), &a);

    ui.scene.Destroy(a.Object());
    EXPECT_FALSE(events.HasSelectedElement()) << "from the destroy request on";
    // The selection must read as none both while the object awaits destruction and after it is
    // gone.
    ui.scene.ApplyDestructions();
    EXPECT_FALSE(events.HasSelectedElement());
}

TEST_F(EventSystemTest, APressThatTakesNoButtonClearsTheSelection) {
    ui.Tap(overB);
    ui.Tap(openScreen);
    EXPECT_FALSE(ui.events.HasSelectedElement());
    // B is selected again first, so that the final check can only pass if the press on the
    // non-interactable button clears it.
    ui.Tap(overB);
    b.SetInteractable(false);
    ui.Tap(overB);
    EXPECT_FALSE(ui.events.HasSelectedElement());
}

TEST_F(EventSystemTest, AClickHandlerMayHideItsButtonCreateObjectsAndDestroyOthers) {
    // MakeButton has already added the listener that records the name, so "A" is in the list
    // before this one changes the scene.
    a.AddListener([this] {
        a.Object().SetActive(false);
        // The new button takes A's place under finger 0, but it was never pressed, so it must not
        // click in this frame.
        ui.MakeButton(canvas, "fresh", {-300, 0});
        ui.scene.Destroy(b.Object());
    });
    ui.TouchFrame({At(overA, TouchPhase::Began, 0), At(overB, TouchPhase::Began, 1)});
    // Both lift in one frame: A's handler runs first and destroys B before its turn.
    ui.TouchFrame({At(overA, TouchPhase::Ended, 0), At(overB, TouchPhase::Ended, 1)});
    EXPECT_THAT(ui.clicks, ElementsAre("A"));
    ui.scene.ApplyDestructions();

    // A is hidden and B destroyed by now, so of these two taps only the first finds a button, the
    // fresh one.
    ui.Tap(overA);
    ui.Tap(overB);
    EXPECT_THAT(ui.clicks, ElementsAre("A", "fresh"));
}

TEST_F(EventSystemTest, AClickHandlerThatDestroysItsOwnButtonEndsItsClicks) {
    // Destruction is requested while this very click is being delivered, and the subscriber below
    // must still hear it.
    a.AddListener([this] { ui.scene.Destroy(a.Object()); });
    const Subscription stream =
        a.OnClick().Subscribe([this](const Unit&) { ui.clicks.push_back("stream"); });
    ui.Tap(overA);
    EXPECT_THAT(ui.clicks, ElementsAre("A", "stream")) << "every handler of that click runs";
    // The object still awaits destruction here but already takes no press; the tap after
    // ApplyDestructions checks the same once it is removed.
    ui.Tap(overA);
    ui.scene.ApplyDestructions();
    ui.Tap(overA);
    EXPECT_THAT(ui.clicks, ElementsAre("A", "stream"));
}

TEST_F(EventSystemTest, FramesWithoutAClickAllocateNothing) {
    using enum TouchPhase;
    ui.Tap(overA);  // the first click may build what later ones reuse
    ui.Frame();
    // Counting starts only after the warm-up above. It includes the harness's own work, so an
    // allocation added to Frame or TouchFrame would fail this test too.
    const HeapCounter heap;
    ui.Frame();
    ui.MouseFrame(overA, false, false);
    ui.TouchFrame({At(overA, Began)});
    ui.TouchFrame({At(overA, Stationary)});
    ui.TouchFrame({At(overB, Moved), At(openScreen, Began, 1)});
    // Finger 0 pressed A and lifts over B, while finger 1 stayed on open screen: both releases are
    // processed, yet no click is recorded that could grow ui.clicks.
    ui.TouchFrame({At(overB, Ended), At(openScreen, Ended, 1)});
    EXPECT_EQ(heap.Allocations(), 0u);
}

}  // namespace
}  // namespace engine
