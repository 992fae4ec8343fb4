/*
 * Poses a child object from key frame tracks written as JSON and checks its local transform after
 * a known amount of game time. The fixture builds a machine with an arm below it; a test plays a
 * state, steps the world by default frames of 1/60 s or by frames of a given length, and reads the
 * arm back. Track values apply relative to the arm's rest transform, so the expected numbers
 * combine both. Target lookup and heap use during posing are tested separately.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/math/Rotation.h"
#include "engine/render/AnimationStateMachine.h"
#include "engine/render/StateMachineScheduler.h"
#include "engine/scene/SceneObject.h"
#include "tests/engine/render/RenderHarness.h"
#include "tests/support/HeapCounter.h"

namespace engine {
namespace {

using testing_support::Author;
using testing_support::HeapCounter;
using testing_support::RenderWorld;

// A machine on "Machine", whose child "Arm" rests at (0, 2, 0), turned 90 degrees about y and
// scaled by 2; `states` are the states of its one layer, which begins with a still "IDLE".
class KeyFramesTest : public ::testing::Test {
protected:
    // `states` must hold at least one state object, since it follows a comma in the list. The call
    // also sets `arm`, so it has to come before ArmPosition().
    AnimationStateMachine& MakeMachine(const std::string& states) {
        SceneObject& object = world.scene.CreateObject("Machine");
        arm = &world.scene.CreateObject("Arm", &object);
        // The rest is away from the defaults in position, rotation and scale, so a track that
        // replaced it instead of building on it would give different numbers.
        arm->Transform().SetLocalPosition({0.0f, 2.0f, 0.0f});
        arm->Transform().SetLocalEuler({0.0f, 90.0f, 0.0f});
        arm->Transform().SetLocalScale(Vec3(2.0f));
        auto& machine = object.Add<AnimationStateMachine>();
        Author(machine, R"({"layers": [{"name": "Base", "states": [
            {"name": "IDLE", "length": 1, "loop": true, "next": ""}, )" +
                            states + "]}]}");
        return machine;
    }
    Vec3 ArmPosition() const { return arm->Transform().LocalPosition(); }

    RenderWorld world;
    SceneObject* arm = nullptr;
};

// No ease is named and the motion is linear: x equals the normalised time, while y and z add
// nothing to the rest.
constexpr const char* slide = R"({"target": "Arm", "property": "position", "keys": [
    {"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [1, 0, 0]}]})";

TEST_F(KeyFramesTest, AStatePosesItsTargetAtItsNormalisedTimeAndHoldsTheEnd) {
    AnimationStateMachine& machine = MakeMachine(
        std::string(R"({"name": "RUN", "length": 1, "loop": false, "next": "", "tracks": [)") +
        slide + "]}");
    world.Frames(2);
    EXPECT_EQ(ArmPosition(), Vec3(0, 2, 0)) << "a state without tracks moves nothing";
    world.Frame([&] { machine.Play("RUN"); });
    EXPECT_EQ(ArmPosition(), Vec3(0, 2, 0)) << "posed at its start in the frame of the play";
    // 15 frames are 0.25 s of a state 1 s long, so x has gone a quarter of the way.
    world.Frames(15);
    EXPECT_NEAR(ArmPosition().x, 0.25f, 1e-5f) << "an offset from where the arm rests";
    EXPECT_EQ(ArmPosition().y, 2.0f);
    world.Frames(60);
    EXPECT_NEAR(ArmPosition().x, 1.0f, 1e-6f) << "held at the last key past the end";
    // 75 frames since the play are 1.25 lengths: the state's time runs on past 1 while the pose
    // stays at the last key.
    EXPECT_GT(machine.NormalizedTime(0), 1.0f);
}

TEST_F(KeyFramesTest, ALoopingStateWrapsAndEasingRestartsAtEachKey) {
    AnimationStateMachine& machine =
        MakeMachine(R"({"name": "SPIN", "length": 1, "loop": true, "next": "", "tracks": [
        {"target": "Arm", "property": "position", "ease": "inQuad", "keys": [
            {"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [1, 0, 0]},
            {"time": 1, "value": [3, 0, 0]}]}]})");
    world.Frame([&] { machine.Play("SPIN"); });
    world.Frames(1, 0.25f);
    // 0.25 s is halfway to the key at 0.5, and inQuad squares that: 0.5 * 0.5 = 0.25 of a distance
    // of 1.
    EXPECT_NEAR(ArmPosition().x, 0.25f, 1e-5f) << "a quarter of the way, eased in";
    world.Frames(1, 0.5f);
    // At 0.75 the second segment is half done, so x is 1 + 0.25 * 2. Easing over the whole state
    // instead would give another value.
    EXPECT_NEAR(ArmPosition().x, 1.5f, 1e-5f) << "the second segment eases from its own key";
    world.Frames(1, 0.5f);
    // The total of 1.25 wraps to 0.25, the same point as in the first check.
    EXPECT_NEAR(ArmPosition().x, 0.25f, 1e-5f) << "the second loop starts over";
}

TEST_F(KeyFramesTest, AStateThatHandsOverPosesItsLastKeyFirst) {
    AnimationStateMachine& machine =
        MakeMachine(std::string(R"({"name": "HIT", "length": 0.5, "loop": false, "next": "IDLE",
                       "tracks": [)") +
                    slide + "]}");
    world.Frame([&] { machine.Play("HIT"); });
    world.Frames(1, 0.4f);
    // 0.4 s of a 0.5 s state is 0.8 of its length.
    EXPECT_NEAR(ArmPosition().x, 0.8f, 1e-5f);
    world.Frames(1, 0.4f);
    EXPECT_EQ(machine.CurrentState(0), "IDLE");
    // The second frame ends at 0.8 s, past the end of HIT. IDLE has no tracks to move the arm
    // afterwards, so the last key has to be posed before the handover or x would stay at 0.8.
    EXPECT_NEAR(ArmPosition().x, 1.0f, 1e-6f) << "not left where the long frame found it";
}

TEST_F(KeyFramesTest, RotationsTurnFromTheRestAndScalesMultiplyIt) {
    AnimationStateMachine& machine =
        MakeMachine(R"({"name": "RUN", "length": 1, "loop": false, "next": "", "tracks": [
        {"target": "Arm", "property": "rotation", "keys": [
            {"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 360, 0]}]},
        {"target": "Arm", "property": "scale", "keys": [
            {"time": 0, "value": [1, 1, 1]}, {"time": 1, "value": [0, 0.5, 1]}]}]})");
    world.Frame([&] { machine.Play("RUN"); });
    world.Frames(1, 0.5f);
    const Vec3 euler = ToEuler(arm->Transform().LocalRotation());
    // The turn is interpolated as angles, 180 at half time. As quaternions 0 and 360 degrees are
    // the same rotation, and nothing would turn.
    EXPECT_NEAR(euler.y, 270.0f, 1e-3f) << "half of a whole turn, after the arm's own 90";
    // The factors at half time are (0.5, 0.75, 1), each multiplied by the rest scale of 2.
    EXPECT_THAT(arm->Transform().LocalScale(), ::testing::Eq(Vec3(1.0f, 1.5f, 2.0f)));
}

TEST_F(KeyFramesTest, TargetsAreThePathsOrIdsBelowTheObjectOrANamedOne) {
    SceneObject& root = world.scene.CreateObject("Root");
    SceneObject& a = world.scene.CreateObject("A", &root);
    SceneObject& b = world.scene.CreateObject("B", &a);
    b.SetId("b-id");
    SceneObject& outside = world.scene.CreateObject("Outside");
    outside.SetId("outside-id");
    // An empty target means the starting object itself.
    EXPECT_EQ(KeyFrameTrack::FindTarget(root, ""), &root);
    EXPECT_EQ(KeyFrameTrack::FindTarget(root, "A/B"), &b);
    EXPECT_EQ(KeyFrameTrack::FindTarget(root, "b-id"), &b);
    EXPECT_EQ(KeyFrameTrack::FindTarget(root, "B"), nullptr) << "a path starts at a child";
    EXPECT_EQ(KeyFrameTrack::FindTarget(root, "A/"), nullptr);
    // The id exists in the scene, but the search stays below the object it starts from.
    EXPECT_EQ(KeyFrameTrack::FindTarget(root, "outside-id"), nullptr);
    EXPECT_EQ(KeyFrameTrack::FindTarget(a, "b-id"), &b);

    KeyFrameTrack track;
    track.target = "b-id";
    EXPECT_EQ(track.Resolve(root), &b) << "below the machine's object when no object is named";
    track.object = Live<SceneObject>(a);
    // The argument is an unrelated object here, which shows that a named object takes its place
    // entirely.
    EXPECT_EQ(track.Resolve(outside), &b) << "below the named object";
    track.object = Live<SceneObject>(outside);
    track.target = "";
    EXPECT_EQ(track.Resolve(root), &outside) << "an object anywhere in the scene";
    world.scene.Destroy(outside);
    // The track still tells an object that is gone from one never named; falling back to `root`
    // would pose the wrong object.
    EXPECT_EQ(track.Resolve(root), nullptr) << "gone, and not replaced by the machine's object";
}

TEST_F(KeyFramesTest, PosingAllocatesNothing) {
    AnimationStateMachine& machine =
        MakeMachine(std::string(R"({"name": "HIT", "length": 0.25, "loop": false, "next": "IDLE",
                       "tracks": [)") +
                    slide + "]}");
    world.Frame([&] { machine.Play("HIT"); });
    // Counting starts after the frame of the play, so that whatever Play allocates is left out.
    const HeapCounter heap;
    for (int frame = 0; frame < 40; ++frame) {
        // The clock and the state machines are stepped directly to keep the rest of a world frame
        // out of the count. 40 frames are about 0.67 s, so the handover to IDLE at 0.25 s is
        // measured too.
        world.clock.Advance(1.0f / 60);
        world.stateMachines.Advance();
    }
    EXPECT_EQ(heap.Allocations(), 0u);
    // Shows that the arm was really posed, so the zero above does not come from an idle machine.
    EXPECT_NEAR(ArmPosition().x, 1.0f, 1e-6f);
}

}  // namespace
}  // namespace engine
