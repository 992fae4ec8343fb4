/*
 * Runs a TransformMotion on a scene object inside a GameplayHarness, steps whole frames and
 * compares position, rotation and scale with values worked out by hand. Fields are set through
 * Author before the start frame, because the animations are made in that frame's start callback.
 * Sample frames are counted from the end of that frame, and sixty of them make one second, so a
 * 0.5 s pass ends at frame 30. Most cases use a linear curve so that the expected value is a plain
 * fraction of the way. The last test goes through the content loader instead of the harness.
 */
#include "game/presentation/TransformMotion.h"

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/math/Vector.h"
#include "engine/motion/Ease.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "tests/game/gameplay/GameplayHarness.h"
#include "tests/game/gameplay/Near.h"
#include "tests/game/presentation/PresentationContent.h"

namespace knitting {
namespace {

using engine::Vec3;
using engine::motion::Ease;
using testing::Author;
using testing::GameplayHarness;
using testing::Near;
using testing::PresentationContent;

// How far apart two angles in degrees are, the shorter way round.
float AngleGap(float a, float b) {
    // std::remainder rounds the quotient to the nearest integer, so the result lies between -180
    // and 180. For 350 and 10 the difference 340 becomes -20 and the gap is 20. Angles that differ
    // by whole turns count as equal, so a test that must tell 0 from 360 has to sample in between.
    return std::abs(std::remainder(a - b, 360.0f));
}

class TransformMotionTest : public ::testing::Test {
protected:
    // Awakens the scene and runs the frame whose start callback makes the animations; they first
    // advance in the frame after it.
    void Start() {
        game.Start();
        game.Frame();
    }
    Vec3 Local() const { return object.Transform().LocalPosition(); }
    float Yaw() const { return object.Transform().LocalEuler().y; }

    // Declared first because the two references below are initialised from it; members are built
    // in declaration order. The scene is not started yet, so a test body can still author fields
    // and add components.
    GameplayHarness game;
    engine::SceneObject& object = game.Object("Spinner");
    TransformMotion& motion = game.Add<TransformMotion>(object);
};

// The targets and the move duration are authored, so it is the switches left off that keep the
// count at zero. The count is read before and after the toggle, since enabling is also a moment at
// which animations can be made.
TEST_F(TransformMotionTest, WithEverySwitchOffNothingAnimatesAndEnablingOrDisablingChangesNothing) {
    Author(motion, "_endPos", Vec3{4.0f, 0.0f, 0.0f});
    Author(motion, "_moveDuration", 1.0f);
    Author(motion, "_rotateTo", Vec3{0.0f, 90.0f, 0.0f});
    Author(motion, "_scaleTo", Vec3{2.0f});
    Start();
    EXPECT_EQ(game.animations.Count(), 0u);
    motion.SetEnabled(false);
    motion.SetEnabled(true);
    game.Frames(60);
    EXPECT_EQ(Local(), Vec3{0.0f});
    EXPECT_EQ(object.Transform().LocalScale(), Vec3{1.0f});
    EXPECT_EQ(game.animations.Count(), 0u);
}

TEST_F(TransformMotionTest, AMoveWithoutLoopingReachesEndPosInItsLocalSpaceOnceAndStays) {
    engine::SceneObject& parent = game.Object("Shelf", nullptr, {5.0f, 1.0f, 0.0f});
    object.SetParent(&parent);
    // Set after the parenting, so the local start is (1, 0, 0) whatever SetParent does to the
    // local position. The parent's offset of (5, 1, 0) must not show up in the results: halfway to
    // (1, 2, 0) is (1, 1, 0) in local space.
    object.Transform().SetLocalPosition({1.0f, 0.0f, 0.0f});
    Author(motion, "_canMove", true);
    Author(motion, "_endPos", Vec3{1.0f, 2.0f, 0.0f});
    Author(motion, "_moveDuration", 0.5f);
    Author(motion, "_easeTypeMove", Ease::Linear);
    Start();
    game.Frames(15);
    EXPECT_TRUE(Near(Local(), {1.0f, 1.0f, 0.0f}, 1e-4f));
    game.Frames(15);
    EXPECT_EQ(Local(), Vec3(1.0f, 2.0f, 0.0f));
    // Two more seconds, four times the duration, would expose a repeat or a drift after the end.
    game.Frames(60);
    EXPECT_EQ(Local(), Vec3(1.0f, 2.0f, 0.0f));
}

// The two passes differ in length, 30 frames for the move and 60 for the scale, so the samples
// also show that the loops run independently. At frame 45 the move is halfway back, at 1, while
// the scale is three quarters up, at 1 + 2 * 0.75 = 2.5. Frame 600 ends 20 move passes and 10
// scale passes, both even, so both values are back at their start.
TEST_F(TransformMotionTest, ALoopingMoveOrScaleGoesBackAndForthEndlessly) {
    Author(motion, "_canMove", true);
    Author(motion, "_canLoopWithReverseMove", true);
    Author(motion, "_endPos", Vec3{0.0f, 2.0f, 0.0f});
    Author(motion, "_moveDuration", 0.5f);
    Author(motion, "_easeTypeMove", Ease::Linear);
    Author(motion, "_canScale", true);
    Author(motion, "_canLoopScale", true);
    Author(motion, "_scaleTo", Vec3{3.0f});
    Author(motion, "_scaleDuration", 1.0f);
    Author(motion, "_easeTypeScale", Ease::Linear);
    Start();
    // frame: (height, scale)
    const std::vector<std::pair<int, std::pair<float, float>>> samples{
        {15, {1.0f, 1.5f}}, {30, {2.0f, 2.0f}},  {45, {1.0f, 2.5f}}, {60, {0.0f, 3.0f}},
        {90, {2.0f, 2.0f}}, {120, {0.0f, 1.0f}}, {600, {0.0f, 1.0f}}};
    int frame = 0;
    for (const auto& [at, expected] : samples) {
        // Samples hold absolute frame numbers, so the step is the difference from the previous
        // one; they must be in ascending order.
        game.Frames(at - frame);
        frame = at;
        SCOPED_TRACE("frame " + std::to_string(at));
        EXPECT_NEAR(Local().y, expected.first, 1e-3f);
        EXPECT_NEAR(object.Transform().LocalScale().x, expected.second, 1e-3f);
    }
}

// One combination of the two rotation switches with the yaw it should give over time.
struct RotationLoops {
    const char* name;
    bool loop;
    bool reverse;
    // Frames after the start frame, and the y angle then, for a linear 1 s turn from 0 to 120.
    std::vector<std::pair<int, float>> samples;
};

// The rows part at the pass boundaries. At frame 60 a restarting loop already reads 0, as the end
// of one pass is the start of the next, while the other three read 120. At 150 the endless loops
// are halfway through their third pass, at 60, and the finite ones rest at 0 or 120. A target of
// 120 keeps both ends apart under AngleGap, which a target of 360 would not.
TEST(TransformMotionRotationTest, TheTwoLoopSwitchesGiveTheFourLoopKinds) {
    const std::vector<RotationLoops> rows{
        {"endless, back and forth",
         true,
         true,
         {{30, 60}, {60, 120}, {90, 60}, {120, 0}, {150, 60}, {240, 0}}},
        {"endless, restarting from the start rotation",
         true,
         false,
         {{30, 60}, {60, 0}, {90, 60}, {120, 0}, {150, 60}, {240, 0}}},
        {"there and back once, resting at the start",
         false,
         true,
         {{30, 60}, {60, 120}, {90, 60}, {120, 0}, {150, 0}, {240, 0}}},
        {"a single pass", false, false, {{30, 60}, {60, 120}, {90, 120}, {150, 120}, {240, 120}}},
    };
    for (const RotationLoops& row : rows) {
        SCOPED_TRACE(row.name);
        // A new harness for each row, so no animation or rotation carries over from the row
        // before. Without the fixture, the start and the start frame are run by hand below.
        GameplayHarness game;
        engine::SceneObject& object = game.Object("Spinner");
        TransformMotion& motion = game.Add<TransformMotion>(object);
        Author(motion, "_canRotate", true);
        Author(motion, "_canLoopRotation", row.loop);
        Author(motion, "_canReverseRotation", row.reverse);
        Author(motion, "_rotateTo", Vec3{0.0f, 120.0f, 0.0f});
        Author(motion, "_rotateDuration", 1.0f);
        Author(motion, "_easeTypeRotation", Ease::Linear);
        game.Start();
        game.Frame();
        int frame = 0;
        for (const auto& [at, yaw] : row.samples) {
            game.Frames(at - frame);
            frame = at;
            EXPECT_LT(AngleGap(object.Transform().LocalEuler().y, yaw), 1e-2f) << "frame " << at;
        }
    }
}

// Start and target are the same orientation, so a rotation that took the shortest way would not
// move at all. The samples fall at frames 15, 45, 75 and 105, a quarter and three quarters through
// two passes; reading 90 before 270 also fixes the direction. X and z must stay at 0, or the turn
// has left the y axis.
TEST_F(TransformMotionTest, AFullTurnTargetTurnsOnceAboutYInEveryRestartedPass) {
    Author(motion, "_canRotate", true);
    Author(motion, "_canLoopRotation", true);
    Author(motion, "_rotateTo", Vec3{0.0f, 360.0f, 0.0f});
    Author(motion, "_rotateDuration", 1.0f);
    Author(motion, "_easeTypeRotation", Ease::Linear);
    Start();
    for (const auto& [frames, yaw] :
         std::vector<std::pair<int, float>>{{15, 90}, {30, 270}, {30, 90}, {30, 270}}) {
        game.Frames(frames);
        EXPECT_LT(AngleGap(Yaw(), yaw), 1e-2f);
        EXPECT_LT(AngleGap(object.Transform().LocalEuler().x, 0.0f), 1e-3f);
        EXPECT_LT(AngleGap(object.Transform().LocalEuler().z, 0.0f), 1e-3f);
    }
}

// The angles are interpolated as plain numbers: 10 - 350 = -340 over 60 frames. Frame 15 gives 350
// - 85 = 265 and frame 45 gives 350 - 255 = 95. The short way through 360 would give 355 at frame
// 15.
TEST_F(TransformMotionTest, FromAYawOf350ATargetOf10TurnsBackwardsTheLongWay) {
    object.Transform().SetLocalEuler({0.0f, 350.0f, 0.0f});
    Author(motion, "_canRotate", true);
    Author(motion, "_rotateTo", Vec3{0.0f, 10.0f, 0.0f});
    Author(motion, "_rotateDuration", 1.0f);
    Author(motion, "_easeTypeRotation", Ease::Linear);
    Start();
    game.Frames(15);
    EXPECT_LT(AngleGap(Yaw(), 265.0f), 1e-2f) << "a quarter of 340 degrees backwards";
    game.Frames(30);
    EXPECT_LT(AngleGap(Yaw(), 95.0f), 1e-2f);
    game.Frames(15);
    EXPECT_LT(AngleGap(Yaw(), 10.0f), 1e-2f);
}

// The scale's curve is left unauthored, and the expectation for it is OutQuad. Three different
// curves in one run show a curve applied to the wrong animation.
TEST_F(TransformMotionTest, EachAnimationTakesItsOwnAuthoredCurveAndUnauthoredTheLibrarysDefault) {
    Author(motion, "_canMove", true);
    Author(motion, "_endPos", Vec3{6.0f, 0.0f, 0.0f});
    Author(motion, "_moveDuration", 1.0f);
    Author(motion, "_easeTypeMove", Ease::InCubic);
    Author(motion, "_canRotate", true);
    Author(motion, "_rotateTo", Vec3{0.0f, 90.0f, 0.0f});
    Author(motion, "_rotateDuration", 1.0f);
    Author(motion, "_easeTypeRotation", Ease::OutSine);
    Author(motion, "_canScale", true);
    Author(motion, "_scaleTo", Vec3{3.0f});
    Author(motion, "_scaleDuration", 1.0f);
    Start();
    game.Frames(15);
    // Frame 15 of 60 is a quarter of each duration. The expected share comes from the engine's own
    // curve function with the settings the animations run under, so the test checks which curve is
    // chosen, not its formula. OutQuad at 0.25 is 1 - 0.75 * 0.75 = 0.4375, a scale of 1.875.
    const auto share = [&](Ease ease) {
        return engine::motion::Evaluate(ease, 0.25f, game.animations.Settings());
    };
    EXPECT_NEAR(Local().x, 6.0f * share(Ease::InCubic), 1e-4f);
    EXPECT_NEAR(Yaw(), 90.0f * share(Ease::OutSine), 1e-2f);
    EXPECT_NEAR(object.Transform().LocalScale().x, 1.0f + 2.0f * share(Ease::OutQuad), 1e-4f);
}

// A way to take the behaviour out of play and the matching way to bring it back.
struct HideAndShow {
    const char* name;
    std::function<void(TransformMotion&)> hide;
    std::function<void(TransformMotion&)> show;
};

TEST_F(TransformMotionTest, HiddenMidPassItHoldsAndShownAgainItGoesOnFromWhereItStopped) {
    const std::vector<HideAndShow> ways{
        {"behaviour disabled", [](TransformMotion& m) { m.SetEnabled(false); },
         [](TransformMotion& m) { m.SetEnabled(true); }},
        {"object deactivated", [](TransformMotion& m) { m.Object().SetActive(false); },
         [](TransformMotion& m) { m.Object().SetActive(true); }},
    };
    for (const HideAndShow& way : ways) {
        SCOPED_TRACE(way.name);
        // These locals hide the fixture's members of the same names, so both ways begin with a
        // fresh scene; the fixture's own game is never started here.
        GameplayHarness game;
        engine::SceneObject& object = game.Object("Slider");
        TransformMotion& motion = game.Add<TransformMotion>(object);
        Author(motion, "_canMove", true);
        Author(motion, "_endPos", Vec3{6.0f, 0.0f, 0.0f});
        Author(motion, "_moveDuration", 1.0f);
        Author(motion, "_easeTypeMove", Ease::Linear);
        Author(motion, "_canScale", true);
        Author(motion, "_scaleTo", Vec3{3.0f});
        Author(motion, "_scaleDuration", 1.0f);
        Author(motion, "_easeTypeScale", Ease::Linear);
        game.Start();
        // One start frame and thirty that advance, half of the second: x is 3 and the scale 2. An
        // ASSERT, because the values after it build on this midpoint.
        game.Frames(31);
        ASSERT_NEAR(object.Transform().LocalPosition().x, 3.0f, 1e-4f);

        way.hide(motion);
        // Longer than the 30 frames still to run, so an animation that kept counting while hidden
        // would be at its end by now.
        game.Frames(45);
        EXPECT_NEAR(object.Transform().LocalPosition().x, 3.0f, 1e-4f);
        EXPECT_NEAR(object.Transform().LocalScale().x, 2.0f, 1e-4f);
        way.show(motion);
        // A quarter of the duration more takes x from 3 to 4.5. Starting over from 0 would give
        // 1.5, and a new pass from 3 to 6 would give 3.75.
        game.Frames(15);
        EXPECT_NEAR(object.Transform().LocalPosition().x, 4.5f, 1e-4f) << "not started over";
        EXPECT_NEAR(object.Transform().LocalScale().x, 2.5f, 1e-4f);
        game.Frames(15);
        EXPECT_EQ(object.Transform().LocalPosition().x, 6.0f);
    }
}

TEST_F(TransformMotionTest, ABehaviourThatStartsDisabledMakesItsAnimationsWhenFirstEnabled) {
    Author(motion, "_canMove", true);
    Author(motion, "_endPos", Vec3{6.0f, 0.0f, 0.0f});
    Author(motion, "_moveDuration", 1.0f);
    Author(motion, "_easeTypeMove", Ease::Linear);
    // Disabled before the scene starts, so the start callback stays pending through the frames
    // below and no animation exists.
    motion.SetEnabled(false);
    Start();
    game.Frames(60);
    EXPECT_EQ(game.animations.Count(), 0u);

    // Moved while the behaviour is still waiting. The start position is taken when the animation
    // is made, so halfway from 2 to 6 is 4; taken at scene start it would be 0 and the result 3.
    object.Transform().SetLocalPosition({2.0f, 0.0f, 0.0f});
    motion.SetEnabled(true);
    // Acts as the start frame, in which the animation is made; the thirty after it advance it.
    game.Frame();
    EXPECT_EQ(game.animations.Count(), 1u);
    game.Frames(30);
    EXPECT_NEAR(Local().x, 4.0f, 1e-4f) << "from where the object stood when it started";
}

TEST_F(TransformMotionTest, AnAnchoredMoveMovesTheInterfaceElementUnroundedAndIgnoresTheZ) {
    // Added after the motion but before the start frame, which is early enough for the motion to
    // find it.
    engine::RectTransform& rect = game.Add<engine::RectTransform>(object);
    rect.SetAnchoredPosition({0.0f, 320.0f});
    Author(motion, "_canMove", true);
    Author(motion, "_isAnchoredMove", true);
    Author(motion, "_endPos", Vec3{90.0f, 290.0f, 500.0f});
    Author(motion, "_moveDuration", 1.0f);
    Author(motion, "_easeTypeMove", Ease::Linear);
    Start();
    // One sixtieth of the way from (0, 320) to (90, 290) is (1.5, 319.5). Both coordinates end in
    // a half, so snapping to whole units would show at once.
    game.Frames(1);
    EXPECT_NEAR(rect.AnchoredPosition().x, 1.5f, 1e-4f);
    EXPECT_NEAR(rect.AnchoredPosition().y, 319.5f, 1e-4f);
    game.Frames(59);
    EXPECT_EQ(rect.AnchoredPosition(), engine::Vec2(90.0f, 290.0f));
    EXPECT_EQ(Local(), Vec3{0.0f}) << "the transform is not the element's position";
}

// With no RectTransform the move is dropped rather than applied to the transform, and the other
// animations are still made.
TEST_F(TransformMotionTest, AnAnchoredMoveOfAnObjectThatIsNoInterfaceElementMakesNoMove) {
    Author(motion, "_canMove", true);
    Author(motion, "_isAnchoredMove", true);
    Author(motion, "_endPos", Vec3{90.0f, 290.0f, 0.0f});
    Author(motion, "_moveDuration", 1.0f);
    Author(motion, "_canScale", true);
    Author(motion, "_scaleTo", Vec3{2.0f});
    Author(motion, "_scaleDuration", 1.0f);
    Start();
    EXPECT_EQ(game.animations.Count(), 1u) << "the scale alone";
    game.Frames(60);
    EXPECT_EQ(Local(), Vec3{0.0f});
    EXPECT_EQ(object.Transform().LocalScale(), Vec3{2.0f});
}

TEST_F(TransformMotionTest, TheAnimationsOfADestroyedObjectNeverTouchItAgain) {
    Author(motion, "_canMove", true);
    Author(motion, "_canLoopWithReverseMove", true);
    Author(motion, "_endPos", Vec3{0.0f, 2.0f, 0.0f});
    Author(motion, "_moveDuration", 0.5f);
    Author(motion, "_canRotate", true);
    Author(motion, "_canLoopRotation", true);
    Author(motion, "_rotateTo", Vec3{0.0f, 360.0f, 0.0f});
    Author(motion, "_rotateDuration", 2.0f);
    Start();
    game.Frames(10);
    // A copy taken by value, a third of the way through the first move pass, for comparison after
    // the destroy request.
    const Vec3 reached = Local();

    // The frame of the request, its phases by hand: the object is still there when the
    // animations advance, but already absent to them.
    game.scene.Destroy(object);
    game.clock.Advance(GameplayHarness::FrameSeconds);
    game.animations.Advance();
    EXPECT_EQ(Local(), reached);
    // From here on the object is gone, so Local() and the fixture's references must not be used;
    // the animation count is what can still be checked.
    game.scene.ApplyDestructions();

    // Paused by the disable and destroy callbacks, they wait for the end of the scene; under the
    // sanitizer any write to the freed object would fail here.
    game.Frames(120);
    EXPECT_EQ(game.animations.Count(), 2u);
}

// Curve 36 is the first number past the accepted range of 0 to 35. The message must carry the JSON
// pointer down to the field, so an author can find it.
TEST(TransformMotionContentTest, ContentAuthorsItByItsFieldNamesAndRejectsAnUnknownCurve) {
    const PresentationContent good(PresentationContent::OneScene(R"([
        {"id": "display-platform", "position": [0, 0.45, -1.0], "rotation": [0, 20, 0],
         "behaviours": [{"type": "TransformMotion", "_canRotate": true, "_canLoopRotation": true,
                         "_rotateTo": [0, 380, 0], "_rotateDuration": 24,
                         "_easeTypeRotation": 1}]}])"));
    EXPECT_EQ(good.Error(), std::nullopt);

    const PresentationContent bad(PresentationContent::OneScene(R"([
        {"id": "title", "behaviours": [{"type": "TransformMotion", "_canMove": true,
                                        "_easeTypeMove": 36}]}])"));
    // An accepted load has no error, and the empty string put in its place does not contain the
    // text, so the check fails then too.
    EXPECT_THAT(bad.Error().value_or(""),
                ::testing::HasSubstr("/objects/0/behaviours/0/_easeTypeMove: an easing curve is "
                                     "a number from 0 to 35"));
}

}  // namespace
}  // namespace knitting
