/*
 * Plays a level object through sewing, the choosing and dragging of parts, undo and the end of the
 * level, and checks the scene and the phase after each step. The fixture stages one object and
 * drives it with signals and a held finger; choosing a part shows its guide, holding flies a copy
 * towards the pointer, and closeness to the guide snaps it on. Copies become further children of
 * the parts' object, so tests read its child count to see whether one was made or has left. Time
 * runs at 60 frames a second, which makes a snap of 0.2 s last 12 frames. The last tests check
 * that dragging allocates nothing and that the content rules name the right fields.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/math/Vector.h"
#include "tests/game/gameplay/LevelFixture.h"
#include "tests/support/HeapCounter.h"

namespace knitting {
namespace {

using testing::BuiltLevelObject;
using testing::LevelFixture;
using testing::RecordingCheck;

// Adds to the shared fixture one staged level and the frame numbers of the latest placement and of
// the change to MOVE, so that tests can check the delay between them exactly.
class LevelObjectTest : public LevelFixture {
protected:
    // A camera, a level object with `parts` parts and `stitchPoints` stitch points, staged in
    // `phase`.
    void StageLevel(int parts, int stitchPoints, MechanicState phase = MechanicState::SEWING) {
        // The level object stays inactive through `Start` and is staged last, so it wakes with the
        // camera in place and the phase already set.
        AddCamera();
        level = AddLevelObject("Teddy Bear", parts, stitchPoints);
        game.Start();
        game.SetPhase(phase);
        Stage(level);
        game.Mechanics().MechanicStateValue.AsStream().Subscribe([this](const MechanicState& s) {
            if (s == MechanicState::MOVE) moveFrame = game.clock.Frame();
        });
    }
    // Fires the signal directly, with no sewing machine in the scene, so each call counts as one
    // arrival at once.
    void Sew(int times) {
        for (int i = 0; i < times; ++i) game.Bus().Fire(SignalSewingEnded{});
    }
    void Undo() { game.Bus().Fire(SignalUndo{}); }
    void Select(int index) { game.Bus().Fire(SignalObjectSelected(index)); }
    engine::Vec2 ScreenPointOfPart(int index) const {
        return ScreenPointOf(level.Part(index).Transform().Position());
    }
    // Hides the base version to supply the level and note the frame. That one stops at the frame
    // in which the placement is logged, so `placedFrame` is the frame the snap begins, and the
    // returned copy is still on its way to the guide.
    engine::SceneObject& Place(int index) {
        engine::SceneObject& copy = LevelFixture::Place(level, index);
        placedFrame = game.clock.Frame();
        return copy;
    }
    // The snap and its count step end 0.2 s after SignalObjectPlaced.
    void FinishSnap() { game.Frames(12); }

    BuiltLevelObject level;
    // Stays 0 unless the phase becomes MOVE after staging.
    std::uint64_t moveFrame = 0;
    std::uint64_t placedFrame = 0;
};

TEST_F(LevelObjectTest, ItsCreationHidesTheSewingModelEveryStitchPointAndEveryPart) {
    AddCamera();
    level = AddLevelObject("Teddy Bear", 3, 4);
    game.Start();
    Stage(level);

    EXPECT_TRUE(level.baseModel->ActiveSelf()) << "the base model keeps its authored state";
    EXPECT_FALSE(level.sewingModel->ActiveSelf());
    EXPECT_EQ(level.ShownStitchPoints(), 0);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(level.Part(i).ActiveSelf()) << "part " << i;
    EXPECT_EQ(level.levelObject->CurrentSewingTarget().Get(), &level.StitchPoint(0));
}

// One row: a level with `stitchPoints` points receives `arrivals` sewing signals; `shown` and
// `phase` are what must result.
struct SewingCase {
    int stitchPoints;
    int arrivals;
    int shown;
    MechanicState phase;
};

// Runs the sewing test once for each row of the table below it.
class LevelObjectSewingTest : public LevelObjectTest,
                              public ::testing::WithParamInterface<SewingCase> {};

TEST_P(LevelObjectSewingTest, EachArrivalShowsTheNextStitchPointAndTheLastOneEndsSewing) {
    const SewingCase& row = GetParam();
    StageLevel(2, row.stitchPoints);
    Sew(row.arrivals);
    EXPECT_EQ(level.ShownStitchPoints(), row.shown);
    for (int i = 0; i < row.shown; ++i) EXPECT_TRUE(level.StitchPoint(i).ActiveSelf());
    EXPECT_EQ(game.Phase(), row.phase);
    // Never past the last stitch point: once all are shown there is no target.
    engine::SceneObject* next =
        row.shown < row.stitchPoints ? &level.StitchPoint(row.shown) : nullptr;
    EXPECT_EQ(level.levelObject->CurrentSewingTarget().Get(), next);
}

// The rows cover a level with a single point, the first arrival, one short of the end, the exact
// end and a surplus. In the surplus row the third of six arrivals shows the last point and sets
// UI, and the other three change nothing.
INSTANTIATE_TEST_SUITE_P(Arrivals, LevelObjectSewingTest,
                         ::testing::Values(SewingCase{1, 1, 1, MechanicState::UI},
                                           SewingCase{4, 1, 1, MechanicState::SEWING},
                                           SewingCase{4, 3, 3, MechanicState::SEWING},
                                           SewingCase{4, 4, 4, MechanicState::UI},
                                           SewingCase{3, 6, 3, MechanicState::UI}));

TEST_F(LevelObjectTest, UndoInSewingHidesTheLastStitchPointShownWhichTheNextArrivalShowsAgain) {
    StageLevel(2, 4);
    Undo();
    EXPECT_EQ(level.ShownStitchPoints(), 0) << "nothing shown, nothing to undo";
    EXPECT_EQ(level.levelObject->CurrentSewingTarget().Get(), &level.StitchPoint(0));

    // Shows points 0, 1 and 2 of four. The undo hides point 2 and makes it the target again, so
    // the next arrival shows it, not point 3, and with three of four shown sewing goes on.
    Sew(3);
    Undo();
    EXPECT_EQ(level.ShownStitchPoints(), 2);
    EXPECT_FALSE(level.StitchPoint(2).ActiveSelf());
    EXPECT_EQ(level.levelObject->CurrentSewingTarget().Get(), &level.StitchPoint(2));

    Sew(1);
    EXPECT_TRUE(level.StitchPoint(2).ActiveSelf());
    EXPECT_EQ(level.ShownStitchPoints(), 3);
    EXPECT_EQ(game.Phase(), MechanicState::SEWING);
}

class LevelObjectUndoPhaseTest : public LevelObjectTest,
                                 public ::testing::WithParamInterface<MechanicState> {};

TEST_P(LevelObjectUndoPhaseTest, UndoOutsideSewingKeepsTheStitchesAndOutsideUiKeepsTheCopy) {
    StageLevel(2, 3);
    // One stitch shown and, below, one copy placed: something for an undo to take in either phase
    // that allows it, so an undo that ignored the phase would show.
    Sew(1);
    game.SetPhase(MechanicState::UI);
    engine::SceneObject& copy = Place(0);
    FinishSnap();
    const engine::Live<engine::SceneObject> liveCopy(copy);

    game.SetPhase(GetParam());
    // The frame after the undo gives any removal it asked for time to take effect before the
    // checks.
    Undo();
    game.Frame();
    EXPECT_TRUE(level.StitchPoint(0).ActiveSelf());
    EXPECT_TRUE(liveCopy);
    EXPECT_TRUE(level.Part(0).ActiveSelf()) << "the guide stays shown";
}

INSTANTIATE_TEST_SUITE_P(Phases, LevelObjectUndoPhaseTest,
                         ::testing::Values(MechanicState::KNIT, MechanicState::MOVE,
                                           MechanicState::COMPLETE));

TEST_F(LevelObjectTest, AChosenPartShowsAsAHalfTransparentGuideInItsOwnMaterialOnly) {
    StageLevel(3, 1, MechanicState::UI);
    // A second renderer on the same shared material. If choosing a part tinted that material, this
    // renderer would turn half transparent too.
    engine::SceneObject& sharing = game.Object("Sharing Renderer");
    sharing.Add<engine::MeshRenderer>().SetSharedMaterial(level.material);

    Select(1);
    EXPECT_TRUE(level.Part(1).ActiveSelf());
    EXPECT_FALSE(level.Part(0).ActiveSelf());
    EXPECT_FALSE(level.Part(2).ActiveSelf());
    auto renderer = level.Part(1).Get<engine::MeshRenderer>();
    const engine::Color guide = renderer->OwnMaterial().MainColor();
    EXPECT_EQ(guide, (engine::Color{PartColor.r, PartColor.g, PartColor.b, 0.5f}));
    EXPECT_EQ(level.material->MainColor(), PartColor) << "the shared material keeps its colour";
    EXPECT_EQ(sharing.Get<engine::MeshRenderer>()->OwnMaterial().MainColor(), PartColor);
}

TEST_F(LevelObjectTest, ThePiecesOfAPartFollowItsGuideAndItsCopyEachInItsOwnColour) {
    StageLevel(3, 1, MechanicState::UI);
    constexpr engine::Color PieceColor{0.2f, 0.3f, 0.9f, 1.0f};
    auto pieceMaterial = std::make_shared<engine::Material>("piece");
    pieceMaterial->SetMainColor(PieceColor);
    engine::SceneObject& piece = game.Object("Piece", &level.Part(2));
    // Nested one deeper than `piece`, so the test fails if the colouring stops at a part's direct
    // children.
    engine::SceneObject& inner = game.Object("Inner Piece", &piece);
    piece.Add<engine::MeshRenderer>().SetSharedMaterial(pieceMaterial);
    inner.Add<engine::MeshRenderer>().SetSharedMaterial(pieceMaterial);

    Select(2);
    const engine::Color halfPiece{PieceColor.r, PieceColor.g, PieceColor.b, 0.5f};
    EXPECT_EQ(piece.Get<engine::MeshRenderer>()->OwnMaterial().MainColor(), halfPiece);
    EXPECT_EQ(inner.Get<engine::MeshRenderer>()->OwnMaterial().MainColor(), halfPiece);
    EXPECT_EQ(pieceMaterial->MainColor(), PieceColor) << "the shared material keeps its colour";

    // The first held frame makes the copy, as child 3 after parts 0 to 2. It is made while the
    // guide is half transparent, so the solid colours below show that its pieces regain their own
    // alpha.
    game.touch.Hold(ScreenPointOfPart(2));
    game.Frame();
    ASSERT_EQ(level.parts->ChildCount(), 4);
    engine::SceneObject& copy = *level.parts->Child(3);
    ASSERT_EQ(copy.ChildCount(), 1);
    engine::SceneObject& copiedPiece = *copy.Child(0);
    ASSERT_EQ(copiedPiece.ChildCount(), 1);
    EXPECT_EQ(copiedPiece.Get<engine::MeshRenderer>()->OwnMaterial().MainColor(), PieceColor);
    EXPECT_EQ(copiedPiece.Child(0)->Get<engine::MeshRenderer>()->OwnMaterial().MainColor(),
              PieceColor);
    EXPECT_EQ(piece.Get<engine::MeshRenderer>()->OwnMaterial().MainColor(), halfPiece)
        << "the guide's pieces stay half transparent";
}

TEST_F(LevelObjectTest, AnIndexThatNamesNoPartIsIgnoredCopiesIncluded) {
    StageLevel(3, 1, MechanicState::UI);
    Place(0);
    FinishSnap();
    ASSERT_EQ(level.parts->ChildCount(), 4) << "the copy is the parts' last child";

    // Index 3 is the copy placed above, a child of the parts' object but no part, and 4 is one
    // past the last child. The extremes check that the index is compared without wrapping round.
    for (const std::int32_t index : {-1, 3, 4, std::numeric_limits<std::int32_t>::min(),
                                     std::numeric_limits<std::int32_t>::max()}) {
        SCOPED_TRACE(index);
        Select(index);
        game.touch.Hold(ScreenPointOfPart(1));
        game.Frames(3);
        // The release needs a frame to take effect; with the finger up again, the next round's
        // hold is a new press.
        game.touch.Release();
        game.Frame();
        EXPECT_EQ(level.parts->ChildCount(), 4) << "no guide chosen, so no copy is made";
    }
    EXPECT_FALSE(level.Part(1).ActiveSelf());
    // Part 1 is still reached by its own index, and the second logged placement shows that the
    // ignored choices left nothing behind.
    Place(1);
    EXPECT_EQ(Count("ObjectPlaced"), 2) << "the part indices are unchanged by the copy";
}

TEST_F(LevelObjectTest, HoldingWithNoGuideChosenMakesNoCopy) {
    StageLevel(2, 1, MechanicState::UI);
    game.touch.Hold(ScreenPointOfPart(0));
    // A full second of holding, far longer than the single frame in which a chosen part gets its
    // copy.
    game.Frames(60);
    EXPECT_EQ(level.parts->ChildCount(), 2);
    EXPECT_EQ(Count("ObjectPlaced"), 0);
}

TEST_F(LevelObjectTest, TheFirstHeldFrameMakesASolidCopyAtTheCameraAlreadyOneStepOnItsWay) {
    StageLevel(3, 1, MechanicState::UI);
    Select(2);
    game.interface.pointerOverElement = true;  // the drag does not look at the interface
    // Held away from the guide, so the copy's target is the pointer's point and not the guide's
    // position.
    const engine::Vec2 pointer = ScreenPointOfPart(2) + engine::Vec2{-150.0f, 80.0f};
    game.touch.Hold(pointer);
    game.Frame();

    ASSERT_EQ(level.parts->ChildCount(), 4);
    engine::SceneObject& copy = *level.parts->Child(3);
    const engine::Vec3 cameraAt = camera->Transform().Position();
    // The depth is the distance along z from the camera to the part, 6 - 0 = 6, so the pointer's
    // point lies in the plane of the guide.
    const engine::Vec3 target = camera->ScreenToWorld(
        {pointer.x, pointer.y, cameraAt.z - level.Part(2).Transform().Position().z});
    // At 10 units a second one frame covers 10 / 60, about 0.167 units. The copy is made at the
    // camera and moves in the same frame, so it is already that far along.
    const engine::Vec3 expected = engine::MoveTowards(cameraAt, target, 10.0f / 60.0f);
    EXPECT_NEAR(engine::Distance(copy.Transform().Position(), expected), 0.0f, 1e-5f);
    EXPECT_NEAR(engine::Distance(copy.Transform().Position(), cameraAt), 10.0f / 60.0f, 1e-5f);
    EXPECT_TRUE(copy.ActiveSelf());

    auto copyRenderer = copy.Get<engine::MeshRenderer>();
    EXPECT_EQ(copyRenderer->OwnMaterial().MainColor(), PartColor) << "solid, at alpha 1";
    EXPECT_EQ(level.Part(2).Get<engine::MeshRenderer>()->OwnMaterial().MainColor().a, 0.5f)
        << "the guide stays half transparent";
}

TEST_F(LevelObjectTest, TheCopyClosesInAtTenUnitsASecondAndLandsExactlyOnThePointerNeverPast) {
    StageLevel(1, 1, MechanicState::UI);
    Select(0);
    // The offset keeps the target well away from the guide; a snap would take the copy over and
    // spoil the measured steps.
    const engine::Vec2 pointer = ScreenPointOfPart(0) + engine::Vec2{300.0f, -200.0f};
    const float depth = camera->Transform().Position().z - level.Part(0).Transform().Position().z;
    const engine::Vec3 target = camera->ScreenToWorld({pointer.x, pointer.y, depth});
    game.touch.Hold(pointer);
    game.Frame();
    engine::SceneObject& copy = *level.parts->Child(1);

    float distance = engine::Distance(copy.Transform().Position(), target);
    for (int frame = 0; frame < 60; ++frame) {
        game.Frame();
        const float now = engine::Distance(copy.Transform().Position(), target);
        // Each frame takes a sixth of a unit off the distance until less than that is left; then
        // the copy lands on the target and the distance stays 0. Sixty frames allow 10 units of
        // travel, enough to arrive.
        EXPECT_NEAR(now, std::max(0.0f, distance - 10.0f / 60.0f), 1e-4f) << "frame " << frame;
        distance = now;
    }
    EXPECT_EQ(copy.Transform().Position(), target);
    EXPECT_EQ(Count("ObjectPlaced"), 0) << "the pointer is far from the guide";
}

TEST_F(LevelObjectTest, TheSnapNeedsACopyStrictlyCloserThanATenth) {
    StageLevel(1, 1, MechanicState::UI);
    Select(0);
    engine::Transform& guide = level.Part(0).Transform();
    const engine::Vec2 pointer = ScreenPointOfPart(0);
    // The guide is at z = 0, so the camera's own z is the depth.
    const engine::Vec3 target =
        camera->ScreenToWorld({pointer.x, pointer.y, camera->Transform().Position().z});
    // Put the guide beside the pointer's point, exactly a tenth away as the game measures it.
    engine::Vec3 at{target.x + 0.1f, target.y, 0.0f};
    guide.SetPosition(at);
    // Rounding can leave the measured distance slightly off 0.1f. Each pass moves the guide by one
    // representable float, outwards if it is too close and inwards if too far, and measures again.
    // The assertion after the loop stops the test if eight passes did not reach equality.
    for (int i = 0; i < 8 && engine::Distance(target, guide.Position()) != 0.1f; ++i) {
        at.x =
            std::nextafter(at.x, engine::Distance(target, guide.Position()) < 0.1f ? 1e9f : -1e9f);
        guide.SetPosition(at);
    }
    ASSERT_EQ(engine::Distance(target, guide.Position()), 0.1f);

    game.touch.Hold(pointer);
    // The child count is tested first because there is no copy to look at before the first held
    // frame. Exact equality is fair here, as the copy lands on its target and not merely near it.
    ASSERT_GT(FramesUntil([&] {
                  return level.parts->ChildCount() == 2 &&
                         level.parts->Child(1)->Transform().Position() == target;
              }),
              0);
    game.Frames(5);
    EXPECT_EQ(Count("ObjectPlaced"), 0) << "a distance of exactly 0.1 does not snap";

    // The smallest possible step towards the copy takes the distance just under 0.1, and the next
    // frame snaps.
    at.x = std::nextafter(at.x, target.x);
    guide.SetPosition(at);
    ASSERT_LT(engine::Distance(target, guide.Position()), 0.1f);
    game.Frame();
    EXPECT_EQ(Count("ObjectPlaced"), 1);
}

TEST_F(LevelObjectTest, ThePartCountsWhenItsSnapEndsAndTheLastOneSetsMoveAFifthOfASecondLater) {
    StageLevel(2, 1, MechanicState::UI);
    engine::SceneObject& first = Place(0);
    EXPECT_EQ(game.Phase(), MechanicState::UI);
    FinishSnap();
    EXPECT_EQ(first.Transform().Position(), level.Part(0).Transform().Position())
        << "the snap ends on the guide";
    EXPECT_TRUE(level.Part(0).ActiveSelf()) << "the guide stays shown under the copy";
    EXPECT_EQ(game.Phase(), MechanicState::UI) << "one of two parts";

    // Eleven frames after the second placement the phase is still UI and on the twelfth it is
    // MOVE. The part therefore counts at the end of its snap, not when the placement is announced.
    Place(1);
    game.Frames(11);
    EXPECT_EQ(game.Phase(), MechanicState::UI);
    game.Frame();
    EXPECT_EQ(game.Phase(), MechanicState::MOVE);
    EXPECT_EQ(moveFrame, placedFrame + 12);
}

TEST_F(LevelObjectTest, UndoAfterAPlacementTakesBackThatCopyOnceAndTheLevelStillFinishes) {
    StageLevel(2, 1, MechanicState::UI);
    const engine::Live<engine::SceneObject> copy(Place(0));
    FinishSnap();

    // The count goes from 1 to 0 here and stays there at the second undo. Placing part 0 again
    // makes it 1 of 2, still UI, and part 1 makes it 2. Without the step back, part 0 alone would
    // have finished the level; with two steps back it would not finish at all.
    Undo();
    EXPECT_FALSE(copy) << "destroyed from the request on";
    EXPECT_FALSE(level.Part(0).ActiveSelf()) << "its guide is hidden";
    Undo();  // the last copy is gone: nothing more to take back
    game.Frame();
    EXPECT_EQ(level.parts->ChildCount(), 2);

    Place(0);
    FinishSnap();
    EXPECT_EQ(game.Phase(), MechanicState::UI) << "the undone part counts again only once";
    Place(1);
    FinishSnap();
    EXPECT_EQ(game.Phase(), MechanicState::MOVE);
}

// The undo destroys the copy in mid-snap; the snap's count step still lands, so the undo's step
// back is balanced and the level can finish.
TEST_F(LevelObjectTest, PlaceAPartUndoAtOncePlaceItAgainAndTheLevelFinishes) {
    StageLevel(2, 1, MechanicState::UI);
    const engine::Live<engine::SceneObject> copy(Place(0));
    // One frame into the 12 of the snap, so the copy is still moving when it is undone.
    game.Frame();
    Undo();
    EXPECT_FALSE(copy);
    // Together with the frame before the undo this is 13, past the end of the 12-frame snap, so
    // its count step has landed. The net count is 0, and the level needs both placements below.
    game.Frames(12);
    EXPECT_EQ(level.parts->ChildCount(), 2) << "the copy has left";
    EXPECT_EQ(game.Phase(), MechanicState::UI);

    Place(0);
    FinishSnap();
    EXPECT_EQ(game.Phase(), MechanicState::UI);
    Place(1);
    FinishSnap();
    EXPECT_EQ(game.Phase(), MechanicState::MOVE);
}

// A copy that never reached its guide takes nothing from the count, and no guide stays chosen, so
// holding the pointer afterwards makes no copy until a part is chosen again.
TEST_F(LevelObjectTest, UndoBeforeTheSnapTakesBackTheChoiceAndItsCopyWithoutCounting) {
    StageLevel(2, 1, MechanicState::UI);
    Place(0);
    FinishSnap();
    Select(1);
    // Far enough from the guide that the copy does not snap; the finger stays down until the
    // release further on.
    game.touch.Hold(ScreenPointOfPart(1) + engine::Vec2(400.0f, 400.0f));
    game.Frames(5);
    // Children 0 and 1 are the parts, 2 is the copy placed first and 3 the one now in flight.
    const engine::Live<engine::SceneObject> inFlight(level.parts->Child(3));
    ASSERT_TRUE(inFlight);

    Undo();
    EXPECT_FALSE(inFlight);
    EXPECT_FALSE(level.Part(1).ActiveSelf()) << "the guide is hidden";
    EXPECT_TRUE(level.Part(0).ActiveSelf()) << "the part placed before stays";
    Undo();
    // The finger is still down, so these frames would make a new copy if the guide were still
    // chosen.
    game.Frames(5);
    EXPECT_EQ(level.parts->ChildCount(), 3) << "no guide chosen: holding copies nothing";
    EXPECT_TRUE(level.parts->Child(2)) << "a second undo takes back no earlier placement";
    game.touch.Release();
    game.Frame();

    // Part 0 still counts, so this placement is the second of two and leads to MOVE. Had the undo
    // of the unsnapped copy lowered the count, the phase would have stayed UI.
    Place(1);
    FinishSnap();
    EXPECT_EQ(game.Phase(), MechanicState::MOVE);
    EXPECT_EQ(moveFrame, placedFrame + 12);
}

TEST_F(LevelObjectTest, HeldFramesDraggingACopyAllocateNothing) {
    StageLevel(2, 1, MechanicState::UI);
    // Lets the work of the first frames finish, so that the counter sees steady frames alone.
    game.Frames(3);
    {
        engine::testing_support::HeapCounter heap;
        game.Frames(10);
        EXPECT_EQ(heap.Allocations(), 0u) << "idle, no guide chosen";
    }
    Select(0);
    game.touch.Hold(ScreenPointOfPart(0));
    // Two frames cover the press and the making of the copy, which are outside the claim; counting
    // starts once the drag is under way.
    game.Frames(2);
    ASSERT_EQ(level.parts->ChildCount(), 3);
    engine::testing_support::HeapCounter heap;
    // Twelve held frames move the copy 2 units of the 6 or so to the guide. It is in flight
    // throughout, which the check that nothing was placed confirms.
    game.Frames(10);
    EXPECT_EQ(heap.Allocations(), 0u) << "the copy in flight";
    EXPECT_EQ(Count("ObjectPlaced"), 0);
}

TEST_F(LevelObjectTest, WithoutAMainCameraHoldingMakesNoCopy) {
    level = AddLevelObject("Teddy Bear", 1, 1);
    game.Start();
    game.SetPhase(MechanicState::UI);
    Stage(level);
    Select(0);
    // Uses the default point, because working out a part's screen point goes through the fixture's
    // camera, and none was added here.
    game.touch.Hold();
    game.Frames(10);
    EXPECT_EQ(level.parts->ChildCount(), 1);
}

// One piece of content and the fields its validation must report, in order; an empty list means
// that it passes.
struct LevelObjectRule {
    int parts;
    int stitchPoints;
    bool bareExtraPart;  // one more part, without a renderer
    std::vector<std::string> failed;
};

class LevelObjectRuleTest : public LevelObjectTest,
                            public ::testing::WithParamInterface<LevelObjectRule> {};

// Validation reads the authored references of an object that has been built but not started.
// Comparing the whole list also catches a field reported twice or one reported in addition.
TEST_P(LevelObjectRuleTest, ContentNeedsAStitchPointAndAPaintablePart) {
    const LevelObjectRule& row = GetParam();
    level = AddLevelObject("Teddy Bear", row.parts, row.stitchPoints);
    if (row.bareExtraPart) game.Object("Bare Part", level.parts);
    RecordingCheck check;
    engine::Reflect::Validate(*level.levelObject, check);
    EXPECT_EQ(check.failed, row.failed);
}

// In the last row two parts have a renderer and the extra one has not: a single bare part is
// enough to fail `_uiModel`, as is having no parts.
INSTANTIATE_TEST_SUITE_P(Content, LevelObjectRuleTest,
                         ::testing::Values(LevelObjectRule{3, 4, false, {}},
                                           LevelObjectRule{3, 0, false, {"_sewingTarget"}},
                                           LevelObjectRule{0, 4, false, {"_uiModel"}},
                                           LevelObjectRule{2, 4, true, {"_uiModel"}}));

}  // namespace
}  // namespace knitting
