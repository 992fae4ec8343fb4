/*
 * Drives a level's colour panel through a test harness and checks what it shows: which swatch
 * offers which colour, the markers, the progress fill and which groups are visible. A scenario
 * first edits the harness's level tables and settings, then calls Start, and after that feeds in
 * taps, knit steps, undos and phase changes. Frames have to be played where a fill or a
 * destruction needs time to finish. Results are read back from the scene objects and from the
 * observed colour. The last test works without the harness and checks the messages that faulty
 * JSON content gets at load.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/interface/ColorButton.h"
#include "tests/game/interface/PanelHarness.h"

namespace knitting {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using testing::PanelContent;
using testing::PanelHarness;

// Keep this even: the linear fill test splits it into 45, then 44, then one last frame.
constexpr int FillFrames = 90;  // 1.5 s at 60 frames a second

// Compares with the engine's tolerance, so a match does not mean that the channels are bit for bit
// equal.
bool Same(engine::Color lhs, engine::Color rhs) {
    return engine::SameColor(lhs, rhs);
}

// GoogleTest builds a new fixture for each test, so a test may change the harness's levels and
// settings without affecting the next one.
class ColorSelectorTest : public ::testing::Test {
protected:
    // The result has one entry per swatch in the order of h.swatches, so an expected list needs as
    // many entries as there are swatches.
    std::vector<bool> Markers() const {
        std::vector<bool> shown;
        for (const engine::SceneObject* swatch : h.swatches)
            shown.push_back(PanelHarness::MarkerShown(*swatch));
        return shown;
    }
    // A knit step that runs to its end, its fill included.
    void KnitStep() {
        h.StartKnitStep();
        // The run ends before the frames are played, so the fill must go on by itself after the
        // panel has come back.
        h.EndKnitStep();
        h.Frames(FillFrames);
    }
    // Entry k is the fill after k knit steps, and entry 0 is where undoing the first step lands.
    // There is no range check, and the cast would turn -1 into a huge index, so callers must sort
    // out negative values first.
    float RingValue(int k) const { return h.RingValues()[static_cast<std::size_t>(k)]; }

    PanelHarness h;
};

// --- Swatches -------------------------------------------------------------------------------

struct PairingCase {
    const char* name;
    // Must be at least 3, because the harness starts with three swatches and the test only adds
    // more. Swatch 3 goes to x = -250 + 250 * 0 = -250 and swatch 4 to x = 0.
    int swatchCount;
    int inactiveSwatch;  // -1: every swatch is active at load
    // At most 5, the length of the palette and of the picture list in the test.
    int colorCount;
    // Per swatch: the colour index it takes, Hidden, or Untouched.
    std::vector<int> expected;

    // GoogleTest finds this by argument-dependent lookup and prints the row's name in its messages
    // instead of the raw bytes of the struct.
    friend void PrintTo(const PairingCase& row, std::ostream* out) { *out << row.name; }
};
// Both markers are negative, so neither can be mistaken for a colour index.
constexpr int Hidden = -1;
// Stricter than Hidden: the swatch was inactive before the load and must also still have its
// authored face.
constexpr int Untouched = -2;

class SwatchPairingTest : public ColorSelectorTest,
                          public ::testing::WithParamInterface<PairingCase> {};

// Colours are handed out by counting active swatches, not by swatch index. With swatch 1 inactive
// among four, swatch 0 takes colour 0, swatch 2 takes colour 1 and swatch 3 takes colour 2.
TEST_P(SwatchPairingTest, SwatchesPairWithTheColoursByPositionAmongTheActiveOnes) {
    const PairingCase& row = GetParam();
    // Extra swatches go on a second row.
    while (static_cast<int>(h.swatches.size()) < row.swatchCount)
        h.AddSwatch({-250.0f + 250.0f * static_cast<float>(h.swatches.size() - 3), 200.0f});
    // Has to happen before Start, since the pairing depends on which swatches are active at load.
    if (row.inactiveSwatch >= 0)
        h.swatches[static_cast<std::size_t>(row.inactiveSwatch)]->SetActive(false);
    // The colours lie much further apart than the equality tolerance, so a swatch paired with the
    // wrong one fails the comparison.
    const std::vector<engine::Color> palette = {{0.72f, 0.47f, 0.25f, 1.0f},
                                                {0.96f, 0.91f, 0.8f, 1.0f},
                                                {0.93f, 0.55f, 0.63f, 1.0f},
                                                {0.1f, 0.55f, 0.55f, 1.0f},
                                                {0.89f, 0.7f, 0.16f, 1.0f}};
    // The level table stores pointers to these elements, and the face checks compare addresses.
    // The vector must therefore keep its elements in place for the whole test.
    const std::vector<engine::Picture> pictures = {
        {"swatch-caramel"}, {"swatch-cream"}, {"swatch-rose"}, {"swatch-teal"}, {"swatch-mustard"}};
    LevelController::LevelData& level = h.levels[0];
    level.Colors.assign(palette.begin(), palette.begin() + row.colorCount);
    // The harness's own pictures have to go first; otherwise the new ones would be appended behind
    // them and no longer line up with the colours.
    level.ColorSprites.clear();
    for (int i = 0; i < row.colorCount; ++i)
        level.ColorSprites.push_back(&pictures[static_cast<std::size_t>(i)]);
    h.Start();

    // The loop runs over the expected list, so a row that names fewer swatches than it has would
    // leave the rest unchecked.
    for (std::size_t i = 0; i < row.expected.size(); ++i) {
        SCOPED_TRACE("swatch " + std::to_string(i));
        const engine::SceneObject& swatch = *h.swatches[i];
        const int colour = row.expected[i];
        if (colour == Untouched) {
            EXPECT_FALSE(swatch.ActiveSelf());
            EXPECT_EQ(PanelHarness::FaceOf(swatch), &h.authoredSwatch);
            continue;
        }
        if (colour == Hidden) {
            EXPECT_FALSE(swatch.ActiveSelf());
            continue;
        }
        // Stops the test here if the swatch is hidden, because the tap below could then not pick
        // its colour.
        ASSERT_TRUE(swatch.ActiveSelf());
        EXPECT_EQ(PanelHarness::FaceOf(swatch), &pictures[static_cast<std::size_t>(colour)]);
        h.Tap(swatch);
        EXPECT_TRUE(
            Same(h.Observables().GetColorType(), palette[static_cast<std::size_t>(colour)]));
        h.EndKnitStep();  // shows the panel again for the next pick
    }
}

// The rows cover a surplus on either side. With five colours and three swatches, colours 3 and 4
// are not offered; with five swatches and three colours, swatches 3 and 4 are hidden. The lambda
// turns the row's name into the test's suffix, so names must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Arrangements, SwatchPairingTest,
    ::testing::Values(PairingCase{"ThreeSwatchesFiveColours", 3, -1, 5, {0, 1, 2}},
                      PairingCase{"FiveSwatchesThreeColours", 5, -1, 3, {0, 1, 2, Hidden, Hidden}},
                      PairingCase{"AnInactiveSwatchIsSkipped", 4, 1, 3, {0, Untouched, 1, 2}}),
    [](const ::testing::TestParamInfo<PairingCase>& info) { return info.param.name; });

// One tap has three results that must agree: the observed colour, the markers and the hidden
// panel.
TEST_F(ColorSelectorTest, APickBecomesTheChosenColourShowsItsMarkerAndHidesThePanel) {
    h.Start();
    h.Tap(*h.swatches[1]);
    EXPECT_TRUE(Same(h.Observables().GetColorType(), h.levels[0].Colors[1]));
    EXPECT_THAT(Markers(), ElementsAre(false, true, false));
    EXPECT_FALSE(h.swatchPanel->ActiveSelf());
}

// A marker follows the chosen colour and not the tapped swatch, so two swatches with matching
// colours light up together after one tap.
TEST_F(ColorSelectorTest, SwatchesWhoseColoursAreEqualWithinTheToleranceBothShowTheirMarkers) {
    engine::Color twin = h.levels[0].Colors[0];
    twin.g += 5e-6f;  // a squared difference of 2.5e-11, inside the engine's colour equality
    h.levels[0].Colors[1] = twin;
    h.Start();
    h.Tap(*h.swatches[0]);
    EXPECT_THAT(Markers(), ElementsAre(true, true, false));
}

// Picking the colour that is already chosen changes no value, yet the panel must still hide.
TEST_F(ColorSelectorTest, PickingTheSameSwatchAgainKeepsItsMarkerAndTheColour) {
    h.Start();
    h.Tap(*h.swatches[2]);
    KnitStep();
    // Without this check the last expectation could pass merely because the panel had never come
    // back after the first pick.
    ASSERT_TRUE(h.swatchPanel->ActiveSelf());
    h.Tap(*h.swatches[2]);
    EXPECT_THAT(Markers(), ElementsAre(false, false, true));
    EXPECT_TRUE(Same(h.Observables().GetColorType(), h.levels[0].Colors[2]));
    EXPECT_FALSE(h.swatchPanel->ActiveSelf());
}

// The second tap comes with no run ended in between, so it meets a hidden panel and colour 0 stays
// chosen.
TEST_F(ColorSelectorTest, TheHiddenPanelTakesNoSecondPickBeforeTheNextRunEnds) {
    h.Start();
    h.Tap(*h.swatches[0]);
    h.Tap(*h.swatches[1]);
    EXPECT_TRUE(Same(h.Observables().GetColorType(), h.levels[0].Colors[0]));
    EXPECT_THAT(Markers(), ElementsAre(true, false, false));
}

TEST_F(ColorSelectorTest, MarkersKeepTheirAuthoredStateUntilTheFirstPick) {
    // Child 0 of a swatch is its marker. Setting it before Start imitates a scene that was
    // authored with one marker already on.
    h.swatches[2]->Child(0)->SetActive(true);
    h.Start();
    // A few frames pass so that a change made by per-frame work would show up, and not just one
    // made during Start.
    h.Frames(3);
    EXPECT_THAT(Markers(), ElementsAre(false, false, true));
    // The first pick sets the markers anew for the whole row: swatch 0's goes on and the authored
    // one on swatch 2 goes off.
    h.Tap(*h.swatches[0]);
    EXPECT_THAT(Markers(), ElementsAre(true, false, false));
}

// --- Pictures and the stored level ----------------------------------------------------------

class StoredLevelTest : public ColorSelectorTest,
                        public ::testing::WithParamInterface<std::pair<int, int>> {};

// The pair holds the stored number and the index of the level that should be shown for it. For
// example, a stored 3 must give the pictures and colours of level 0.
TEST_P(StoredLevelTest, TheLevelsPicturesAndColoursAreShownAndTheFillIsLeftAsAuthored) {
    const auto [stored, level] = GetParam();
    // Stored before Start, because the level is chosen while the scene loads.
    h.SetStoredLevel(stored);
    h.Start();
    const auto l = static_cast<std::size_t>(level);
    EXPECT_EQ(h.progressImage->Picture(), &h.progressPictures[l]);
    // The backing behind the progress image gets the same picture as the image itself.
    EXPECT_EQ(h.progressBacking->Get<engine::Image>()->Picture(), &h.progressPictures[l]);
    EXPECT_EQ(h.sewingTargetImage->Picture(), &h.sewingTargetPictures[l]);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(PanelHarness::FaceOf(*h.swatches[i]), &h.swatchPictures[l][i]);
    // Start must leave the authored 0.05 alone and not write ring entry 0.
    EXPECT_FLOAT_EQ(h.Fill(), 0.05f);
    h.Tap(*h.swatches[1]);
    EXPECT_TRUE(Same(h.Observables().GetColorType(), h.levels[l].Colors[1]));
}

// A stored number outside 0 to 2 is read as the first level.
INSTANTIATE_TEST_SUITE_P(StoredNumbers, StoredLevelTest,
                         ::testing::Values(std::pair{0, 0}, std::pair{1, 1}, std::pair{2, 2},
                                           std::pair{-1, 0}, std::pair{3, 0},
                                           std::pair{INT_MIN, 0}));

// --- The progress fill ----------------------------------------------------------------------

TEST_F(ColorSelectorTest, EachKnitStepFillsLinearlyOverOneAndAHalfSecondsToItsRingValue) {
    h.Start();
    h.StartKnitStep();
    // Plays 45 of the 90 frames.
    h.Frames(FillFrames / 2);
    // The first fill starts at the authored 0.05, not at ring entry 0. If entry 1 were 0.25, the
    // halfway value would be 0.05 + 0.2 * 0.5 = 0.15.
    EXPECT_NEAR(h.Fill(), 0.05f + (RingValue(1) - 0.05f) * 0.5f, 1e-4f);
    // Brings the count to 89 frames, where the fill must still be short of its goal. The single
    // frame after it must then land exactly on the value.
    h.Frames(FillFrames / 2 - 1);
    EXPECT_LT(h.Fill(), RingValue(1));
    h.Frame();
    EXPECT_FLOAT_EQ(h.Fill(), RingValue(1));
    for (int k = 2; k <= 6; ++k) {
        // Ends the first step, which was started above without an end. From the third step on it
        // repeats the end that KnitStep has already sent.
        h.EndKnitStep();
        KnitStep();
        EXPECT_FLOAT_EQ(h.Fill(), RingValue(k)) << "after knit step " << k;
    }
}

enum class Act { Step, Undo, Sewing };

struct UndoCase {
    // An owning string, unlike the names in the other case tables, because some names are put
    // together at run time.
    std::string name;
    std::vector<Act> acts;
    // Entry 0 and -1 are different results: undoing the first step gives entry 0, while an undo
    // before any step leaves the authored fill.
    int ringValue;  // the entry the fill ends on; -1 for the authored fill

    friend void PrintTo(const UndoCase& row, std::ostream* out) { *out << row.name; }
};

class UndoTest : public ColorSelectorTest, public ::testing::WithParamInterface<UndoCase> {};

// An undo lowers the step count by one and moves the fill to that entry, but not below entry 0.
// After one step, the first undo gives entry 0 and the second leaves it there.
TEST_P(UndoTest, UndoStepsTheFillBackOncePerKnitStep) {
    h.Start();
    for (const Act act : GetParam().acts) {
        if (act == Act::Step) KnitStep();
        if (act == Act::Undo) h.Undo();
        if (act == Act::Sewing) h.SetPhase(MechanicState::SEWING);
        // A knit step has already played its 90 frames, so this extra frame mainly shows that
        // nothing moves the fill again after an undo or a phase change.
        h.Frame();
    }
    const int k = GetParam().ringValue;
    EXPECT_FLOAT_EQ(h.Fill(), k < 0 ? 0.05f : RingValue(k));
}

std::vector<UndoCase> UndoCases() {
    using enum Act;
    // In the case that steps again after an undo, the fill goes 1, 2, back to 1 and then to 2, so
    // the undone step must not be counted when the next one picks its goal.
    std::vector<UndoCase> cases = {
        {"BeforeAnyStep", {Undo}, -1},
        {"TwiceAfterOneStep", {Step, Undo, Undo}, 0},
        {"TwiceAfterTwoSteps", {Step, Step, Undo, Undo}, 1},
        {"ThenAStepAimsAtTheSameValueAgain", {Step, Step, Undo, Step}, 2},
        {"InSewingAfterTheSixthStep", {Step, Step, Step, Step, Step, Step, Sewing, Undo}, 5},
    };
    for (int k = 1; k <= 6; ++k)
        cases.push_back({"AfterStep" + std::to_string(k), std::vector<Act>(k, Step), k});
    for (int k = 1; k <= 6; ++k) {
        // Parentheses matter here: they make k copies of Step, whereas braces would try to list k
        // and Step as two elements.
        std::vector<Act> acts(k, Step);
        acts.push_back(Undo);
        cases.push_back({"OnceAfterStep" + std::to_string(k), acts, k - 1});
    }
    return cases;
}

// ValuesIn copies the rows, so the temporary vector may go away. The suffixes must differ from one
// another, which holds because AfterStep3 and OnceAfterStep3 are distinct names.
INSTANTIATE_TEST_SUITE_P(Sequences, UndoTest, ::testing::ValuesIn(UndoCases()),
                         [](const ::testing::TestParamInfo<UndoCase>& info) {
                             return info.param.name;
                         });

// The running fill is not stopped: after the undo's instant step back it carries on to the
// knit step's own value.
TEST_F(ColorSelectorTest, AnUndoInsideAFillStepsBackAtOnceAndTheRunningFillStillEndsOnItsValue) {
    h.Start();
    KnitStep();
    h.StartKnitStep();
    h.Frames(30);
    // Thirty frames into the second fill the count goes from 2 to 1, and entry 1 must show without
    // another frame being played.
    h.Undo();
    EXPECT_FLOAT_EQ(h.Fill(), RingValue(1));
    // Only the remaining 60 frames are played, so the undo may neither restart nor lengthen the
    // running fill.
    h.Frames(FillFrames - 30);
    EXPECT_FLOAT_EQ(h.Fill(), RingValue(2));
}

// In the 0.05 s between the sixth run's end and SEWING a press starts a seventh knit step.
TEST_F(ColorSelectorTest, ASeventhKnitStepHidesThePanelAndFillsToTheLastRingValue) {
    h.Start();
    for (int k = 1; k <= 6; ++k) KnitStep();
    ASSERT_TRUE(h.swatchPanel->ActiveSelf());
    // Started by hand instead of through KnitStep, so that the panel can be checked while the run
    // is still going on.
    h.StartKnitStep();
    EXPECT_FALSE(h.swatchPanel->ActiveSelf());
    h.Frames(FillFrames);
    EXPECT_FLOAT_EQ(h.Fill(), h.RingValues().back());
    h.Undo();
    EXPECT_FLOAT_EQ(h.Fill(), RingValue(6)) << "the undo steps back to six knit steps";
}

// --- Visibility -----------------------------------------------------------------------------

TEST_F(ColorSelectorTest, ThePanelAndThePictureGroupsFollowTheKnitStepsAndThePhases) {
    // The rows form one running sequence. The flags tell what holds after the row's act and the
    // ones before it, so moving or inserting a row can change what later rows should expect.
    struct Moment {
        const char* what;
        std::function<void()> act;
        bool panel, progressGroup, sewingTargetGroup;
    };
    // The lambdas reach the fixture by reference and do nothing until the loop calls them, which
    // is why the list can be built before Start.
    const std::vector<Moment> moments = {
        {"the scene loads (NONE)", [] {}, true, true, false},
        {"KNIT", [&] { h.SetPhase(MechanicState::KNIT); }, true, true, false},
        {"a knit step starts", [&] { h.StartKnitStep(); }, false, true, false},
        {"its run ends", [&] { h.EndKnitStep(); }, true, true, false},
        {"SEWING", [&] { h.SetPhase(MechanicState::SEWING); }, false, false, true},
        {"UI", [&] { h.SetPhase(MechanicState::UI); }, false, false, true},
        {"MOVE", [&] { h.SetPhase(MechanicState::MOVE); }, false, false, true},
        {"COMPLETE", [&] { h.SetPhase(MechanicState::COMPLETE); }, false, false, false},
    };
    h.Start();
    for (const Moment& moment : moments) {
        SCOPED_TRACE(moment.what);
        moment.act();
        // A frame passes before the checks, so it makes no difference whether a group changes at
        // once or during the next frame.
        h.Frame();
        EXPECT_EQ(h.swatchPanel->ActiveSelf(), moment.panel);
        EXPECT_EQ(h.progressGroup->ActiveSelf(), moment.progressGroup);
        EXPECT_EQ(h.sewingTargetGroup->ActiveSelf(), moment.sewingTargetGroup);
    }
}

// The answers to phase changes live as long as the panel. Once it is gone, SEWING changes nothing
// and both groups keep their state from the load.
TEST_F(ColorSelectorTest, ThePhaseAnswersEndWhenTheSwatchPanelIsDestroyed) {
    h.Start();
    h.scene.Destroy(*h.swatchPanel);
    // Lets the destruction complete before the phase changes.
    h.Frame();
    h.SetPhase(MechanicState::SEWING);
    EXPECT_TRUE(h.progressGroup->ActiveSelf());
    EXPECT_FALSE(h.sewingTargetGroup->ActiveSelf());
}

// --- Authored data that breaks the rules ----------------------------------------------------

struct BrokenCase {
    const char* name;
    // Runs on a new harness before Start, so it can break the records and tables before they are
    // read.
    std::function<void(PanelHarness&)> arrange;
    // Runs after the whole sequence, which means after COMPLETE and with one knit step made and
    // undone.
    std::function<void(PanelHarness&)> check;

    friend void PrintTo(const BrokenCase& row, std::ostream* out) { *out << row.name; }
};

class BrokenArrangementTest : public ::testing::TestWithParam<BrokenCase> {};

// Each arrangement plays a level's interface through, then shows what still works.
TEST_P(BrokenArrangementTest, WhatIsMissingIsSkippedAndTheRestWorks) {
    PanelHarness h;
    GetParam().arrange(h);
    // The tap is left out when an arrangement has the panel inactive. One step and one undo leave
    // the fill on ring entry 0, the value that several checks below look for.
    EXPECT_NO_THROW({
        h.Start();
        if (h.swatchPanel->ActiveInHierarchy()) h.Tap(*h.swatches[0]);
        h.StartKnitStep();
        h.Frames(FillFrames);
        h.Undo();
        h.EndKnitStep();
        h.SetPhase(MechanicState::SEWING);
        h.Frame();
        h.SetPhase(MechanicState::COMPLETE);
        h.Frame();
    });
    GetParam().check(h);
}

INSTANTIATE_TEST_SUITE_P(
    Arrangements, BrokenArrangementTest,
    ::testing::Values(
        BrokenCase{"ColorSpritesShorterThanTheSwatches",
                   [](PanelHarness& h) { h.levels[0].ColorSprites.resize(1); },
                   [](PanelHarness& h) {
                       EXPECT_EQ(PanelHarness::FaceOf(*h.swatches[0]), &h.swatchPictures[0][0]);
                       // The picture list holds one entry, so swatches 1 and 2 keep the face they
                       // were authored with.
                       EXPECT_EQ(PanelHarness::FaceOf(*h.swatches[1]), &h.authoredSwatch);
                       EXPECT_EQ(PanelHarness::FaceOf(*h.swatches[2]), &h.authoredSwatch);
                       // The sequence ended with the panel hidden; ending a run shows it again so
                       // that the tap can land.
                       h.EndKnitStep();
                       h.Tap(*h.swatches[2]);
                       EXPECT_TRUE(Same(h.Observables().GetColorType(), h.levels[0].Colors[2]))
                           << "a swatch without its picture still offers its colour";
                   }},
        BrokenCase{"ProgressPictureWithoutABackingImage",
                   [](PanelHarness& h) {
                       // Builds a group, a plain parent and the image. The parent has no Image,
                       // but both ancestors exist, so the group can still be hidden.
                       engine::SceneObject& group =
                           h.Element("plain-group", *h.canvas, {0.0f, 0.0f}, {10.0f, 10.0f});
                       engine::SceneObject& plain =
                           h.Element("plain", group, {0.0f, 0.0f}, {10.0f, 10.0f});
                       engine::SceneObject& image =
                           h.Element("plain-progress", plain, {0.0f, 0.0f}, {10.0f, 10.0f});
                       h.colorSelectorSettings.TargetImage = image.Add<engine::Image>();
                   },
                   [](PanelHarness& h) {
                       const engine::Image& image = *h.colorSelectorSettings.TargetImage;
                       EXPECT_EQ(image.Picture(), &h.progressPictures[0]);
                       EXPECT_FLOAT_EQ(image.FillAmount(), h.RingValues()[0]);
                       // The image's grandparent counts as the progress group, even though its
                       // direct parent has no picture to set.
                       EXPECT_FALSE(image.Object().Parent()->Parent()->ActiveSelf());
                   }},
        BrokenCase{"NoRingValues", [](PanelHarness& h) { h.levels[0].RingValues.clear(); },
                   [](PanelHarness& h) { EXPECT_FLOAT_EQ(h.Fill(), 0.05f); }},
        BrokenCase{"NoProgressPicture",
                   [](PanelHarness& h) { h.colorSelectorSettings.TargetImage = {}; },
                   [](PanelHarness& h) {
                       // With no image named in the record, the harness's own progress image keeps
                       // its authored fill.
                       EXPECT_FLOAT_EQ(h.Fill(), 0.05f);
                       EXPECT_EQ(h.sewingTargetImage->Picture(), &h.sewingTargetPictures[0]);
                   }},
        BrokenCase{"NoSewingTargetPicture",
                   [](PanelHarness& h) { h.colorSelectorSettings.KnitterTargetImage = {}; },
                   [](PanelHarness& h) {
                       // Losing one picture must not stop the other picture's group from being
                       // hidden.
                       EXPECT_FALSE(h.progressGroup->ActiveSelf());
                       EXPECT_FALSE(h.sewingTargetGroup->ActiveSelf());
                   }},
        BrokenCase{"NoSwatchPanel",
                   [](PanelHarness& h) { h.colorSelectorSettings.SelectorPanel = {}; },
                   [](PanelHarness& h) {
                       EXPECT_EQ(h.progressImage->Picture(), &h.progressPictures[0]);
                       // The knit step and its undo still drive the fill when the panel is
                       // missing.
                       EXPECT_FLOAT_EQ(h.Fill(), h.RingValues()[0]);
                       EXPECT_TRUE(h.progressGroup->ActiveSelf())
                           << "the phase answers are tied to the panel, so there are none";
                   }},
        BrokenCase{"ASwatchButtonWithoutAFace",
                   [](PanelHarness& h) {
                       engine::SceneObject& swatch =
                           h.Element("faceless", *h.swatchPanel, {0.0f, 200.0f}, {100.0f, 100.0f});
                       engine::Button& button = swatch.Add<engine::Button>();
                       engine::SceneObject& marker =
                           h.Element("faceless-marker", swatch, {0.0f, 0.0f}, {10.0f, 10.0f});
                       ColorButton& colorButton = swatch.Add<ColorButton>();
                       // The references are set by field name, as authored data would set them,
                       // and must be in place before the injection and the start.
                       testing::Author(colorButton, "_button",
                                       engine::Live<engine::Button>(button));
                       testing::Author(colorButton, "_enabledImage",
                                       engine::Live<engine::Image>(marker.Add<engine::Image>()));
                       h.container.Inject(colorButton);
                       // Registered last, so it becomes swatch 3 and pairs with the colour added
                       // below.
                       h.swatches.push_back(&swatch);
                       h.levels[0].Colors.push_back({0.6f, 0.55f, 0.65f, 1.0f});
                   },
                   [](PanelHarness& h) {
                       h.EndKnitStep();
                       h.Tap(*h.swatches[3]);
                       EXPECT_TRUE(Same(h.Observables().GetColorType(), h.levels[0].Colors[3]));
                   }},
        BrokenCase{"AStoredLevelWithoutATableEntry",
                   [](PanelHarness& h) {
                       // A stored 2 lies inside 0 to 2, so it is not replaced by the first level,
                       // yet the shortened table has no entry for it.
                       h.levels.resize(1);
                       h.SetStoredLevel(2);
                   },
                   [](PanelHarness& h) {
                       for (const engine::SceneObject* swatch : h.swatches)
                           EXPECT_FALSE(swatch->ActiveSelf()) << "no colours are offered";
                       EXPECT_FLOAT_EQ(h.Fill(), 0.05f);
                   }}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) { return info.param.name; });

// --- Content checks -------------------------------------------------------------------------

// The picker's arrangement as content writes it; each part can be swapped for a broken one.
struct PickerScene {
    std::string progressGroup =
        R"({"id": "progress-group", "children": [{"id": "backing", "behaviours": [{"type": "Image"}],
            "children": [{"id": "progress", "behaviours": [{"type": "Image"}]}]}]})";
    std::string sewingGroup =
        R"({"id": "sewing-group", "children": [{"id": "sewing-target", "behaviours": [{"type": "Image"}]}]})";
    // The trailing comma belongs to the fragment, so clearing the string removes the image and
    // still leaves a valid list.
    std::string swatchFace = R"({"type": "Image"},)";

    // The records refer to the objects by id, so a replacement fragment has to keep the ids
    // "progress" and "sewing-target".
    std::string Json() const {
        return R"([{"id": "records", "behaviours": [{"type": "PanelRecords", "colorSelector": {
                    "SelectorPanel": "swatches", "TargetImage": "progress",
                    "KnitterTargetImage": "sewing-target"}}]},
                  {"id": "swatches", "children": [{"id": "swatch", "behaviours": [)" +
               swatchFace + R"({"type": "Button"},
                      {"type": "ColorButton", "_button": "swatch", "_enabledImage": "marker"}],
                      "children": [{"id": "marker", "active": false,
                                    "behaviours": [{"type": "Image"}]}]}]},)" +
               progressGroup + "," + sewingGroup + "]";
    }
};

TEST(ColorSelectorContentTest, TheArrangementThePickerReliesOnIsCheckedAtLoad) {
    // The intact arrangement must pass first; only then can an error below be blamed on the one
    // part that was swapped.
    EXPECT_EQ(PanelContent::Error(PickerScene{}.Json()), std::nullopt);

    PickerScene noBacking;
    noBacking.progressGroup =
        R"({"id": "progress-group", "children": [{"id": "backing",
            "children": [{"id": "progress", "behaviours": [{"type": "Image"}]}]}]})";
    // With no error, value_or gives an empty text, so a check that fails to report shows up as a
    // failed match and not as an exception.
    EXPECT_THAT(PanelContent::Error(noBacking.Json()).value_or(""),
                HasSubstr("colorSelector/TargetImage: its parent must carry the backing image"));

    PickerScene noGroup;
    // The backing is now a root object, so the progress image has a parent but no grandparent to
    // hide.
    noGroup.progressGroup = R"({"id": "backing", "behaviours": [{"type": "Image"}],
            "children": [{"id": "progress", "behaviours": [{"type": "Image"}]}]})";
    EXPECT_THAT(PanelContent::Error(noGroup.Json()).value_or(""),
                HasSubstr("TargetImage: its parent's parent is the group hidden at SEWING"));

    PickerScene noSewingGroup;
    noSewingGroup.sewingGroup = R"({"id": "sewing-target", "behaviours": [{"type": "Image"}]})";
    EXPECT_THAT(PanelContent::Error(noSewingGroup.Json()).value_or(""),
                HasSubstr("KnitterTargetImage: its parent is the group shown at SEWING"));

    PickerScene noFace;
    noFace.swatchFace = "";
    EXPECT_THAT(PanelContent::Error(noFace.Json()).value_or(""),
                HasSubstr("_button: needs an image to draw its face with"));
}

}  // namespace
}  // namespace knitting
