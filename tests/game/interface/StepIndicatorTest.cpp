/*
 * Checks how the three step icons change picture as the mechanic moves through its phases, and
 * what happens when the icons are incomplete. Tests arrange the PanelHarness, call Start, set
 * phases in order and then read the picture of each icon by its position under the step parent. An
 * icon turns active when its phase comes and inactive when another icon's phase follows, while one
 * that was never highlighted keeps its authored picture. The last test checks the same demands on
 * authored content, before any game runs.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "tests/game/interface/PanelHarness.h"

namespace knitting {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using testing::PanelContent;
using testing::PanelHarness;

// What an icon shows: its authored picture, or the active or inactive step picture.
enum class Icon { Authored, Active, Inactive };

class StepIndicatorTest : public ::testing::Test {
protected:
    // Pictures are told apart by address, not by content. Whatever is neither of the two step
    // pictures, a null one included, is reported as Authored.
    std::vector<Icon> Icons() const {
        std::vector<Icon> icons;
        for (int i = 0; i < 3; ++i) {
            const engine::Picture* picture = h.IconPicture(i);
            icons.push_back(picture == &h.activeStep     ? Icon::Active
                            : picture == &h.inactiveStep ? Icon::Inactive
                                                         : Icon::Authored);
        }
        return icons;
    }
    void Phases(std::initializer_list<MechanicState> phases) {
        for (const MechanicState phase : phases) h.SetPhase(phase);
    }

    PanelHarness h;
};

struct FlowCase {
    const char* name;
    std::vector<MechanicState> phases;  // after NONE, set in order
    std::vector<Icon> icons;

    // GoogleTest finds this function by argument-dependent lookup and prints the row's name in a
    // failure instead of its raw bytes.
    friend void PrintTo(const FlowCase& row, std::ostream* out) { *out << row.name; }
};

class StepFlowTest : public StepIndicatorTest, public ::testing::WithParamInterface<FlowCase> {};

TEST_P(StepFlowTest, TheIconOfTheCurrentPhaseIsHighlighted) {
    h.Start();
    for (const MechanicState phase : GetParam().phases) h.SetPhase(phase);
    EXPECT_THAT(Icons(), ElementsAreArray(GetParam().icons));
}

using enum MechanicState;
constexpr Icon A = Icon::Authored;
constexpr Icon On = Icon::Active;
constexpr Icon Off = Icon::Inactive;

// BackToKnit shows how the record carries over: KNIT gives On, A, A, then UI gives Off, A, On, and
// KNIT again gives On, A, Off. The middle icon is skipped and so stays authored. MOVE and COMPLETE
// have no icon and leave the last highlight alone.
INSTANTIATE_TEST_SUITE_P(
    Phases, StepFlowTest,
    ::testing::Values(
        FlowCase{"NoneAtInitialize", {}, {A, A, A}}, FlowCase{"Knit", {KNIT}, {On, A, A}},
        FlowCase{"Sewing", {KNIT, SEWING}, {Off, On, A}},
        FlowCase{"Ui", {KNIT, SEWING, UI}, {Off, Off, On}},
        FlowCase{"MoveAndCompleteKeepThePlacingIcon",
                 {KNIT, SEWING, UI, MOVE, COMPLETE},
                 {Off, Off, On}},
        FlowCase{"PhasesWithoutAnIconFirstHighlightNothing", {REQUEST, MOVE, COMPLETE}, {A, A, A}},
        FlowCase{"SewingStraightAfterNone", {SEWING}, {A, On, A}},
        FlowCase{"BackToKnit", {KNIT, UI, KNIT}, {On, A, Off}}),
    [](const ::testing::TestParamInfo<FlowCase>& info) { return info.param.name; });

TEST_F(StepIndicatorTest, IconsAreFoundByTheirPositionNotTheirName) {
    engine::SceneObject& placing = *h.stepIcons->Child(2);
    // Moved before Start, the third icon becomes the first child and so answers to KNIT.
    placing.SetSiblingIndex(0);
    h.Start();
    h.SetPhase(KNIT);
    EXPECT_EQ(placing.Get<engine::Image>()->Picture(), &h.activeStep);
}

TEST_F(StepIndicatorTest, AHighlightedIconWhoseObjectIsDestroyedIsNotTouchedAgain) {
    h.Start();
    h.SetPhase(KNIT);
    engine::Image& knitting = *h.stepIcons->Child(0)->Get<engine::Image>();
    // Destruction takes effect at the end of the frame; from the request on the icon counts as
    // gone, while it is still there to read.
    h.scene.Destroy(knitting.Object());
    // Moving on would normally turn the first icon inactive. It keeps the active picture below,
    // which shows that the change passed over it, while the second icon is still highlighted.
    h.SetPhase(SEWING);
    EXPECT_EQ(knitting.Picture(), &h.activeStep);
    EXPECT_EQ(h.IconPicture(1), &h.activeStep);
}

// --- Authored data that breaks the rules ----------------------------------------------------

TEST_F(StepIndicatorTest, WithTwoIconsThePlacingPhaseHighlightsNothing) {
    // Moving the third icon out leaves positions 0 and 1 only, so the placing phase looks for a
    // child that does not exist.
    h.stepIcons->Child(2)->SetParent(h.canvas);
    h.Start();
    EXPECT_NO_THROW(Phases({KNIT, SEWING, UI}));
    EXPECT_EQ(h.IconPicture(0), &h.inactiveStep);
    EXPECT_EQ(h.IconPicture(1), &h.inactiveStep) << "turned inactive before the lookup found none";
}

TEST_F(StepIndicatorTest, AnIconWithoutAnImageHighlightsNothing) {
    engine::SceneObject& blank = h.scene.CreateObject("blank", h.stepIcons);
    // The children are now knitting, blank, sewing and placing. SEWING still means position 1,
    // which has no image, so only the knitting icon changes.
    blank.SetSiblingIndex(1);
    h.Start();
    Phases({KNIT, SEWING});
    EXPECT_EQ(h.IconPicture(0), &h.inactiveStep);
    EXPECT_EQ(h.IconPicture(2), &h.authoredIcons[1]) << "the sewing icon now sits at 2";
}

TEST_F(StepIndicatorTest, WithoutAStepParentNothingHappens) {
    // Cleared before Start, so the indicator never has a parent in which to look for icons.
    h.indicatorSettings.StepParent = {};
    h.Start();
    EXPECT_NO_THROW(Phases({KNIT, SEWING, UI}));
    EXPECT_THAT(Icons(), ElementsAre(A, A, A));
}

// --- Content checks -------------------------------------------------------------------------

std::string IconScene(const std::string& icons) {
    // The icons are spliced in as raw JSON, so callers pass complete objects separated by commas.
    return R"([{"id": "records", "behaviours": [{"type": "PanelRecords",
                 "indicator": {"StepParent": "step-icons"}}]},
               {"id": "step-icons", "children": [)" +
           icons + "]}]";
}
constexpr const char* IconJson = R"({"name": "icon", "behaviours": [{"type": "Image"}]})";

TEST(StepIndicatorContentTest, TheStepParentMustHoldThreeIconsWithImages) {
    const std::string icon = IconJson;
    EXPECT_EQ(PanelContent::Error(IconScene(icon + "," + icon + "," + icon)), std::nullopt);
    // A content check that passes yields no error text. The empty default turns that into an
    // ordinary mismatch instead of an exception.
    EXPECT_THAT(PanelContent::Error(IconScene(icon + "," + icon)).value_or(""),
                HasSubstr("indicator/StepParent: needs three children"));
    // Here there are three children, so the count is right and the missing image in the middle is
    // what must be reported.
    EXPECT_THAT(
        PanelContent::Error(IconScene(icon + R"(, {"name": "blank"}, )" + icon)).value_or(""),
        HasSubstr("indicator/StepParent: each of its first three children needs an image"));
}

}  // namespace
}  // namespace knitting
