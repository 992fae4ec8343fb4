/*
 * Tests the object strip: the row of buttons made from a level's parts, when the strip and its
 * buttons show or hide, how undo brings a button back, and which authored content is rejected. The
 * behaviour tests build a PanelHarness, change its tables or settings before Start, then drive it
 * with taps, phase changes and bus signals. Results are read from the scene's active flags and
 * from the indices the harness records out of SignalObjectSelected. The content tests at the end
 * use no harness: they load small JSON scenes through PanelContent::Error and match the message.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/ui/Image.h"
#include "game/interface/ObjectButton.h"
#include "tests/game/interface/PanelHarness.h"

namespace knitting {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using testing::PanelContent;
using testing::PanelHarness;

class ObjectStripTest : public ::testing::Test {
protected:
    // The index is a sibling index under the button parent. Hiding a button leaves it in place, so
    // the numbers stay stable until a button is destroyed.
    engine::SceneObject& Button(int i) const { return *h.objectButtons->Child(i); }
    // Counts the children at the time of the call, so a destroyed button shortens the result
    // instead of appearing as false.
    std::vector<bool> ShownButtons() const {
        std::vector<bool> shown;
        for (int i = 0; i < h.objectButtons->ChildCount(); ++i)
            shown.push_back(Button(i).ActiveSelf());
        return shown;
    }
    // Reads the strip's own flag. A button's flag is separate: it can be true while the strip
    // around it is hidden.
    bool StripShown() const { return h.objectStrip->ActiveSelf(); }
    // Reports a placement directly on the bus. A tap alone places nothing here, so a test must
    // call this to bring the strip back after a press.
    void Placed() { h.Bus().Fire(SignalObjectPlaced{}); }

    PanelHarness h;
};

// --- The buttons ----------------------------------------------------------------------------

class StripLevelTest : public ObjectStripTest,
                       public ::testing::WithParamInterface<std::pair<int, int>> {};

// The pair is the stored number and the table index it should lead to: {3, 0} stores 3 and expects
// the three parts of levels[0].
TEST_P(StripLevelTest, OneButtonPerPartIsMadeUnderTheButtonParentInPartOrder) {
    const auto [stored, level] = GetParam();
    h.SetStoredLevel(stored);
    h.Start();
    const std::vector<const engine::Picture*>& parts =
        h.levels[static_cast<std::size_t>(level)].UIObjectSprites;
    // Fatal on a mismatch, because the loop uses the child index to read parts and would run past
    // its end if there were too many buttons.
    ASSERT_EQ(h.objectButtons->ChildCount(), static_cast<int>(parts.size()));
    for (int i = 0; i < h.objectButtons->ChildCount(); ++i) {
        EXPECT_TRUE(Button(i).ActiveSelf());
        EXPECT_TRUE(Button(i).Get<ObjectButton>());
        EXPECT_EQ(h.ObjectPicture(i), parts[static_cast<std::size_t>(i)]);
    }
    // The harness leaves the strip active, so a false here shows that starting up hid it.
    EXPECT_FALSE(StripShown()) << "hidden before UI, whatever its authored state";
}

// A stored number outside 0 to 2 is read as the first level.
INSTANTIATE_TEST_SUITE_P(StoredNumbers, StripLevelTest,
                         ::testing::Values(std::pair{0, 0}, std::pair{1, 1}, std::pair{2, 2},
                                           std::pair{-1, 0}, std::pair{3, 0}));

TEST_F(ObjectStripTest, WithoutPartsThereAreNoButtonsAndTheEmptyStripStillShowsAtUI) {
    h.levels[0].UIObjectSprites.clear();
    h.Start();
    EXPECT_EQ(h.objectButtons->ChildCount(), 0);
    h.SetPhase(MechanicState::UI);
    EXPECT_TRUE(StripShown());
}

// Level 2 is used for its four parts. The order 3, 1, 0, 2 differs from the sibling order, so
// sending a running count instead of the button's own index would fail at the first tap.
TEST_F(ObjectStripTest, EachButtonSendsItsSiblingIndexAndHidesItself) {
    h.SetStoredLevel(2);
    h.Start();
    h.SetPhase(MechanicState::UI);
    for (const int i : {3, 1, 0, 2}) {
        SCOPED_TRACE("button " + std::to_string(i));
        h.Tap(Button(i));
        EXPECT_EQ(h.selected.back(), i);
        EXPECT_FALSE(Button(i).ActiveSelf());
        EXPECT_FALSE(StripShown());
        // The press has hidden the whole strip; without this signal the next button would sit in a
        // hidden strip and take no tap.
        Placed();
    }
    EXPECT_THAT(h.selected, ElementsAre(3, 1, 0, 2));
    EXPECT_THAT(ShownButtons(), ElementsAre(false, false, false, false));
}

// One continuous run through the phases, so each row depends on those before it. Level 0 has three
// parts, so by the last placement every button is hidden, yet the strip itself is still expected
// to show until MOVE.
TEST_F(ObjectStripTest, TheStripShowsAtUIHidesWhilePlacingAndHidesForGoodAtMove) {
    struct Moment {
        const char* what;
        std::function<void()> act;
        bool strip;
    };
    const std::vector<Moment> moments = {
        {"KNIT", [&] { h.SetPhase(MechanicState::KNIT); }, false},
        {"SEWING", [&] { h.SetPhase(MechanicState::SEWING); }, false},
        {"UI", [&] { h.SetPhase(MechanicState::UI); }, true},
        {"button 0 is pressed", [&] { h.Tap(Button(0)); }, false},
        {"its part is placed", [&] { Placed(); }, true},
        {"button 2 is pressed", [&] { h.Tap(Button(2)); }, false},
        {"its part is placed", [&] { Placed(); }, true},
        {"button 1 is pressed", [&] { h.Tap(Button(1)); }, false},
        {"the last part is placed", [&] { Placed(); }, true},
        {"MOVE", [&] { h.SetPhase(MechanicState::MOVE); }, false},
        {"COMPLETE", [&] { h.SetPhase(MechanicState::COMPLETE); }, false},
    };
    h.Start();
    for (const Moment& moment : moments) {
        SCOPED_TRACE(moment.what);
        moment.act();
        // The check comes after a further frame, so the strip must also keep its state through a
        // frame and not just at the moment of the signal.
        h.Frame();
        EXPECT_EQ(StripShown(), moment.strip);
    }
}

TEST_F(ObjectStripTest, AHiddenButtonTakesNoClick) {
    h.Start();
    h.SetPhase(MechanicState::UI);
    h.Tap(Button(1));
    // Shows the strip again, so that only the button's own hidden state can stop the second tap.
    // Buttons are 180 wide and set 200 apart, so that tap does not land on a neighbour.
    Placed();
    h.Tap(Button(1));
    EXPECT_THAT(h.selected, ElementsAre(1));
}

TEST_F(ObjectStripTest, ThePhaseAnswersEndWhenTheButtonParentIsDestroyed) {
    h.Start();
    h.scene.Destroy(*h.objectButtons);
    h.Frame();
    h.SetPhase(MechanicState::UI);
    // Only the button parent was destroyed. The strip panel still exists and can be read, while
    // h.objectButtons must not be used after the destroy.
    EXPECT_FALSE(StripShown());
}

// --- Undo -----------------------------------------------------------------------------------

enum class Act { UI, Move, Press0, Press1, Press2, Placed, Undo };

// One sequence of acts with the state expected at its end: a flag for each of level 0's three
// buttons, in sibling order, and one for the strip.
struct UndoCase {
    // Also becomes the test's name, so it must be unique in the suite and hold only letters and
    // digits.
    const char* name;
    std::vector<Act> acts;
    std::vector<bool> buttons;
    bool strip;

    // GoogleTest finds this through the argument's type and prints the name instead of the
    // struct's raw bytes.
    friend void PrintTo(const UndoCase& row, std::ostream* out) { *out << row.name; }
};

class StripUndoTest : public ObjectStripTest, public ::testing::WithParamInterface<UndoCase> {};

// Only the final state is checked. For Press0, Placed, Press2, Undo: button 0 hides, the placement
// shows the strip, pressing 2 hides both button 2 and the strip, and undo restores those two,
// leaving {false, true, true} and a visible strip.
TEST_P(StripUndoTest, UndoShowsTheLastPressedButtonAgainAndNothingElse) {
    h.Start();
    for (const Act act : GetParam().acts) {
        switch (act) {
            case Act::UI:
                h.SetPhase(MechanicState::UI);
                break;
            case Act::Move:
                h.SetPhase(MechanicState::MOVE);
                break;
            case Act::Press0:
                h.Tap(Button(0));
                break;
            case Act::Press1:
                h.Tap(Button(1));
                break;
            case Act::Press2:
                h.Tap(Button(2));
                break;
            case Act::Placed:
                Placed();
                break;
            case Act::Undo:
                h.Undo();
                break;
        }
        h.Frame();
    }
    EXPECT_THAT(ShownButtons(), ElementsAreArray(GetParam().buttons));
    EXPECT_EQ(StripShown(), GetParam().strip);
}

// Two rows mark the limits of undo. A second undo in a row does not reach back to button 0, and in
// MOVE undo sets button 2's flag again while the strip stays hidden.
INSTANTIATE_TEST_SUITE_P(
    Sequences, StripUndoTest,
    ::testing::Values(
        UndoCase{"BeforeAnyPressInNone", {Act::Undo}, {true, true, true}, false},
        UndoCase{"BeforeAnyPressInUI", {Act::UI, Act::Undo}, {true, true, true}, true},
        UndoCase{
            "BeforeAnyPressInMove", {Act::UI, Act::Move, Act::Undo}, {true, true, true}, false},
        UndoCase{"AfterAPlacement",
                 {Act::UI, Act::Press1, Act::Placed, Act::Undo},
                 {true, true, true},
                 true},
        // The level object has taken the choice back, so the player chooses again.
        UndoCase{"BeforeThePlacementIsReported",
                 {Act::UI, Act::Press1, Act::Undo},
                 {true, true, true},
                 true},
        UndoCase{"PlaceOnePressAnotherThenUndo",
                 {Act::UI, Act::Press0, Act::Placed, Act::Press2, Act::Undo},
                 {false, true, true},
                 true},
        UndoCase{
            "TwiceBringsBackNoEarlierButton",
            {Act::UI, Act::Press0, Act::Placed, Act::Press1, Act::Placed, Act::Undo, Act::Undo},
            {false, true, true},
            true},
        UndoCase{"InMove",
                 {Act::UI, Act::Press0, Act::Placed, Act::Press1, Act::Placed, Act::Press2,
                  Act::Placed, Act::Move, Act::Undo},
                 {false, false, true},
                 false}),
    [](const ::testing::TestParamInfo<UndoCase>& info) { return info.param.name; });

TEST_F(ObjectStripTest, AButtonShownAgainByUndoSendsTheSameIndexWhenPressedAgain) {
    h.Start();
    h.SetPhase(MechanicState::UI);
    h.Tap(Button(1));
    h.Undo();
    // The placement signal arrives after the undo here, and it must not hide the button again or
    // change its index.
    Placed();
    h.Tap(Button(1));
    EXPECT_THAT(h.selected, ElementsAre(1, 1));
}

// A behaviour that runs a test's step when its object is shown.
class EnableProbe : public engine::Behaviour {
public:
    std::function<void()> onEnable;

protected:
    void OnEnable() override {
        // The function is assigned only after Add returns, so an enable before that finds it
        // empty, and calling an empty std::function throws.
        if (onEnable) onEnable();
    }
};

// Both answer SignalUndo; the colour picker was registered first, so it has already set the
// fill back when the strip shows its button again.
TEST_F(ObjectStripTest, OnUndoTheColourPickerAnswersBeforeTheStrip) {
    h.Start();
    h.StartKnitStep();
    h.EndKnitStep();
    h.Frames(90);
    h.SetPhase(MechanicState::UI);
    h.Tap(Button(0));
    Placed();
    // Optional, so that a button never shown again is told apart from a fill of 0.
    std::optional<float> fillWhenShown;
    // Button 0 is hidden by its press at this point, so the probe records the fill when undo shows
    // it.
    Button(0).Add<EnableProbe>().onEnable = [&] { fillWhenShown = h.Fill(); };
    h.Undo();
    ASSERT_TRUE(fillWhenShown.has_value());
    // For level 0 the first ring value is 0.1 * 0 = 0, while the progress image is built with a
    // fill of 0.05, so a fill nobody had touched would not match.
    EXPECT_FLOAT_EQ(*fillWhenShown, h.RingValues()[0]);
}

// --- Authored data that breaks the rules ----------------------------------------------------

struct BrokenCase {
    const char* name;
    // Runs on a built harness before Start, while the tables and settings can still be changed.
    std::function<void(PanelHarness&)> arrange;
    int buttons;  // made under the button parent

    friend void PrintTo(const BrokenCase& row, std::ostream* out) { *out << row.name; }
};

class BrokenStripTest : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenStripTest, WhatIsMissingIsSkippedAndNothingFails) {
    PanelHarness h;
    GetParam().arrange(h);
    EXPECT_NO_THROW({
        h.Start();
        h.SetPhase(MechanicState::UI);
        if (h.objectButtons->ChildCount() > 0) h.Tap(*h.objectButtons->Child(0));
        h.Bus().Fire(SignalObjectPlaced{});
        h.Undo();
        h.SetPhase(MechanicState::MOVE);
        h.Frame();
    });
    // Counts under the harness's own parent object, which exists even when the settings no longer
    // point to it; that case expects 0.
    EXPECT_EQ(h.objectButtons->ChildCount(), GetParam().buttons);
}

INSTANTIATE_TEST_SUITE_P(
    Arrangements, BrokenStripTest,
    ::testing::Values(
        BrokenCase{"TemplateWithoutAnObjectButton",
                   [](PanelHarness& h) {
                       h.objectStripAssets.ObjectButtonTemplate =
                           &PanelHarness::Template("object-button-bare");
                   },
                   0},
        BrokenCase{"TemplateWithoutAButton",
                   [](PanelHarness& h) {
                       h.objectStripAssets.ObjectButtonTemplate =
                           &PanelHarness::Template("object-button-mute");
                   },
                   3},
        BrokenCase{"NoTemplate",
                   [](PanelHarness& h) { h.objectStripAssets.ObjectButtonTemplate = nullptr; }, 0},
        BrokenCase{"ButtonParentWithoutAParent",
                   [](PanelHarness& h) { h.objectButtons->SetParent(nullptr); }, 3},
        BrokenCase{"NoButtonParent",
                   [](PanelHarness& h) { h.objectStripSettings.ButtonParent = {}; }, 0},
        BrokenCase{"AStoredLevelWithoutATableEntry",
                   [](PanelHarness& h) {
                       // Leaves only levels[0]. The stored 2 is within 0 to 2, so it is not read
                       // as the first level, and with no entry at that index no buttons are made.
                       h.levels.resize(1);
                       h.SetStoredLevel(2);
                   },
                   0}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) { return info.param.name; });

TEST_F(ObjectStripTest, AButtonWithoutAButtonStillShowsItsPartButSendsNothing) {
    h.objectStripAssets.ObjectButtonTemplate = &PanelHarness::Template("object-button-mute");
    h.Start();
    h.SetPhase(MechanicState::UI);
    EXPECT_EQ(h.ObjectPicture(2), h.levels[0].UIObjectSprites[2]);
    h.Tap(Button(2));
    EXPECT_TRUE(h.selected.empty());
}

TEST_F(ObjectStripTest, AnUndoAfterTheLastPressedButtonIsDestroyedDoesNothing) {
    h.Start();
    h.SetPhase(MechanicState::UI);
    h.Tap(Button(1));
    h.scene.Destroy(Button(1));
    h.Frame();
    EXPECT_NO_THROW(h.Undo());
    // Two flags remain, for the former buttons 0 and 2; the latter has moved up to index 1.
    EXPECT_THAT(ShownButtons(), ElementsAre(true, true));
}

// --- Content checks -------------------------------------------------------------------------

std::string StripScene(const std::string& buttonParent) {
    return R"([{"id": "records", "behaviours": [{"type": "PanelRecords",
                 "objectStrip": {"ButtonParent": "object-buttons"}}]},)" +
           buttonParent + "]";
}
// The arrangement that loads. The template test reuses it so that an error there can come only
// from the template.
const std::string GoodStrip =
    StripScene(R"({"id": "object-strip", "children": [{"id": "object-buttons"}]})");

TEST(ObjectStripContentTest, TheButtonParentMustSitInTheStripPanelAndHoldNothing) {
    EXPECT_EQ(PanelContent::Error(GoodStrip), std::nullopt);
    EXPECT_THAT(PanelContent::Error(StripScene(R"({"id": "object-buttons"})")).value_or(""),
                HasSubstr("objectStrip/ButtonParent: its parent is the strip panel"));
    // Here the parent sits in the strip panel as required, so the label inside it is the only rule
    // broken.
    EXPECT_THAT(PanelContent::Error(StripScene(R"({"id": "object-strip", "children": [
                    {"id": "object-buttons", "children": [{"id": "label"}]}]})"))
                    .value_or(""),
                HasSubstr("objectStrip/ButtonParent: must hold nothing but the object buttons"));
}

TEST(ObjectStripContentTest, TheTemplateRootMustBeAnActiveObjectButtonWithAButton) {
    struct Row {
        const char* templateJson;
        const char* message;
    };
    // The first two rows each leave out one of the two behaviours the root needs; the third has
    // both and is only inactive.
    const std::vector<Row> rows = {
        {R"({"id": "bare", "behaviours": [{"type": "Button"}]})", "its root needs an ObjectButton"},
        {R"({"id": "mute", "behaviours": [{"type": "ObjectButton", "_objectImage": "icon"}],
             "children": [{"id": "icon", "behaviours": [{"type": "Image"}]}]})",
         "its root needs a Button"},
        {R"({"id": "off", "active": false,
             "behaviours": [{"type": "Button"}, {"type": "ObjectButton", "_objectImage": "icon"}],
             "children": [{"id": "icon", "behaviours": [{"type": "Image"}]}]})",
         "its root must be active"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.message);
        EXPECT_THAT(PanelContent::Error(GoodStrip, row.templateJson).value_or(""),
                    HasSubstr(std::string("objectStrip/ObjectButtonTemplate: ") + row.message));
    }
}

}  // namespace
}  // namespace knitting
