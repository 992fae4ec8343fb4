/*
 * Drives a KnitterRotor frame by frame through a GameplayHarness and checks when a knit run may
 * start, in which frame it ends and how a picked colour reaches the ropes. The Rotor fixture
 * builds a small scene, points the component's authored fields at it and logs the frame number of
 * each started and ended event, so the tests compare frame counts instead of times. A test starts
 * the scene before it sends input or fires a colour. The expected counts rest on sixty frames to
 * the second: half a second is 30 frames.
 */
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/events/EventBus.h"
#include "engine/input/InputSource.h"
#include "engine/render/AnimationStateMachine.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Live.h"
#include "engine/scene/SceneObject.h"
#include "game/gameplay/KnitterRotor.h"
#include "game/state/GameObservables.h"
#include "game/state/MechanicManager.h"
#include "game/state/Signals.h"
#include "tests/game/gameplay/AuthoredStates.h"
#include "tests/game/gameplay/GameplayHarness.h"
#include "tests/game/gameplay/Near.h"
#include "tests/support/HeapCounter.h"

namespace knitting {
namespace {

using testing::AddStateMachine;
using testing::Author;
using testing::GameplayHarness;
using testing::Near;

constexpr engine::Color Rose{0.93f, 0.55f, 0.63f, 1.0f};
constexpr engine::Color Navy{0.12f, 0.18f, 0.4f, 1.0f};
constexpr engine::Color Twine{0.85f, 0.8f, 0.7f, 1.0f};

// A mouse: its clicks list no touch, so the interface test never sees them.
class Mouse : public engine::InputSource {
public:
    void Click() { _pending = true; }
    // One click spans two calls: the first reports the button down and held, the next reports it
    // up, and later calls report just the pointer position. The two flags carry the click from one
    // call to the next.
    engine::InputFrame Next(const engine::Clock&) override {
        engine::InputFrame frame;
        frame.pointer = {540, 960};
        if (_pending) {
            _pending = false;
            _down = true;
            frame.primaryDown = frame.primaryHeld = true;
        } else if (_down) {
            _down = false;
            frame.primaryUp = true;
        }
        return frame;
    }
    // A click that has gone down but not yet up still counts as unfinished, so this turns true
    // only once the release has been handed out.
    bool Finished() const override { return !_pending && !_down; }

private:
    bool _pending = false;
    bool _down = false;
};

// The driving half of a knitting machine with its two ropes, and a third renderer that shares
// the ropes' authored material. Records the frame of each knit-step event.
struct RotorOptions {
    // Length of "MOTOR", which sets how long a run lasts. At 0.5 s the animation is over 30 frames
    // after the press and the end is fired one frame later.
    float motorSeconds = 0.5f;
    bool authored = true;  // the state machine and the ropes are set
};

struct Rotor {
    explicit Rotor(RotorOptions options = {}) {
        engine::SceneObject& machine = game.Object("Knitting Machine");
        engine::SceneObject& rotorObject = game.Object("Rotor", &machine);
        animator = &AddStateMachine(
            rotorObject, {{{"IDLE", 1.0f, true}, {"MOTOR", options.motorSeconds, false}}});
        twine->SetMainColor(Twine);
        rope = &AddRope(machine, "Rope");
        innerRope = &AddRope(machine, "Inner Rope");
        spare = &AddRope(machine, "Spare Rope");
        rotor = &game.Add<KnitterRotor>(rotorObject);
        // When this is off, the three fields stay unset while the objects still exist in the
        // scene, so a test can check that they are left untouched.
        if (options.authored) {
            Author(*rotor, "_animator", engine::Live<engine::AnimationStateMachine>(*animator));
            Author(*rotor, "_ropeMesh", engine::Live<engine::SkinnedMeshRenderer>(*rope));
            Author(*rotor, "_innerRopeMesh", engine::Live<engine::SkinnedMeshRenderer>(*innerRope));
        }
        // Both handlers capture `this`, so a Rotor has to stay at the address where it was built.
        game.Bus().Subscribe<SignalMovementStarted>([this] { started.push_back(Now()); });
        game.Bus().Subscribe<SignalMovementEnded>([this] { ended.push_back(Now()); });
    }
    engine::SkinnedMeshRenderer& AddRope(engine::SceneObject& machine, std::string name) {
        auto& renderer = game.Object(std::move(name), &machine).Add<engine::SkinnedMeshRenderer>();
        // The renderers get the same material object, not copies of it. That is what lets a test
        // tell by comparing pointers whether a rope has been given a material of its own.
        renderer.SetSharedMaterial(twine);
        return renderer;
    }
    // Knitting, with a colour chosen.
    void Start(engine::Color colour = Rose) {
        // Sets the chosen colour without firing SignalColorSelected. The stored colour is what
        // permits a run; the fade of the ropes is asked for by the signal, which Pick fires.
        game.Start();
        game.SetPhase(MechanicState::KNIT);
        game.Observables().ChangeCurrentColorType(colour);
    }
    std::uint64_t Now() const { return game.clock.Frame(); }
    // Fires the signal alone and leaves the chosen colour as it was, so a fade can be tested
    // without permitting a run.
    void Pick(engine::Color colour) { game.Bus().Fire(SignalColorSelected(colour)); }
    // Frames until the current run's end has been fired (at most `limit`).
    void RunToEnd(int limit = 300) {
        // Comparing with the count on entry makes this work for second and later runs too.
        // Reaching the limit does not fail the test, so callers check `ended` themselves.
        const std::size_t before = ended.size();
        for (int i = 0; i < limit && ended.size() == before; ++i) game.Frame();
    }

    GameplayHarness game;
    std::shared_ptr<engine::Material> twine = std::make_shared<engine::Material>("twine");
    engine::AnimationStateMachine* animator = nullptr;
    engine::SkinnedMeshRenderer* rope = nullptr;
    engine::SkinnedMeshRenderer* innerRope = nullptr;
    engine::SkinnedMeshRenderer* spare = nullptr;
    KnitterRotor* rotor = nullptr;
    std::vector<std::uint64_t> started;
    std::vector<std::uint64_t> ended;
};

TEST(KnitterRotorTest, APressPlaysMotorAndTheRunEndsInTheFirstFrameThatFindsItsEnd) {
    Rotor machine;
    machine.Start();
    machine.game.touch.Tap();
    machine.game.Frame();
    const std::uint64_t pressed = machine.Now();
    EXPECT_EQ(machine.started, std::vector<std::uint64_t>{pressed});
    EXPECT_EQ(machine.animator->CurrentState(0), "MOTOR");
    EXPECT_EQ(machine.animator->NormalizedTime(0), 0.0f);

    // Holds the animation time as it stood before the frame ran, which is the value that frame's
    // test finds. It must be below 1 in each frame that fires no end and at least 1 in the one
    // that does, which pins the end to the first possible frame.
    float seen = 0.0f;
    // The bound of 300 frames stops the loop if the end is never fired; the checks after it then
    // fail.
    while (machine.ended.empty() && machine.Now() < pressed + 300) {
        seen = machine.animator->NormalizedTime(0);
        machine.game.Frame();
        if (machine.ended.empty()) {
            ASSERT_LT(seen, 1.0f) << "a run ends as soon as it is seen";
        }
    }
    EXPECT_GE(seen, 1.0f);
    // 0.5 s of "MOTOR" after the frame of the press, seen by the next frame's test.
    EXPECT_EQ(machine.ended, std::vector<std::uint64_t>{pressed + 31});
    EXPECT_EQ(machine.started.size(), 1u);
}

TEST(KnitterRotorTest, ARunStartsOnlyInKnitOnAPressOffTheInterfaceWithAColourChosen) {
    enum class Device { Touch, Mouse };
    struct Row {
        const char* name;
        MechanicState phase;
        engine::Color colour;
        bool overInterface;
        Device device;
        bool starts;
    };
    // The first row is the baseline that starts a run. The others change one condition, except the
    // click, which changes the device as well. A colour of 5e-6 counts as none, so the comparison
    // is approximate, while opaque black is a real choice.
    const Row rows[] = {
        {"a touch in knit", MechanicState::KNIT, Rose, false, Device::Touch, true},
        {"before knit", MechanicState::NONE, Rose, false, Device::Touch, false},
        {"after knit", MechanicState::SEWING, Rose, false, Device::Touch, false},
        {"a touch over the interface", MechanicState::KNIT, Rose, true, Device::Touch, false},
        {"a click over the interface", MechanicState::KNIT, Rose, true, Device::Mouse, true},
        {"no colour", MechanicState::KNIT, {}, false, Device::Touch, false},
        {"a colour equal to none",
         MechanicState::KNIT,
         {5e-6f, 5e-6f, 0, 0},
         false,
         Device::Touch,
         false},
        {"opaque black", MechanicState::KNIT, {0, 0, 0, 1}, false, Device::Touch, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh scene for each row keeps a run or colour from carrying over. The fixture's Start
        // is not used because it would force the phase to KNIT.
        Rotor machine;
        Mouse mouse;
        machine.game.Start();
        machine.game.SetPhase(row.phase);
        machine.game.Observables().ChangeCurrentColorType(row.colour);
        machine.game.interface.pointerOverElement = row.overInterface;
        if (row.device == Device::Mouse) {
            machine.game.input.SetSource(&mouse);
            mouse.Click();
        } else {
            machine.game.touch.Tap();
        }
        machine.game.Frame();
        EXPECT_EQ(machine.started.size(), row.starts ? 1u : 0u);
        EXPECT_EQ(machine.animator->CurrentState(0), row.starts ? "MOTOR" : "IDLE");
        // `mouse` is destroyed before `machine` when the iteration ends, so the input must stop
        // pointing at it first.
        machine.game.input.SetSource(&machine.game.touch);
    }
}

TEST(KnitterRotorTest, APressDuringARunIsNotQueuedAndAHeldButtonStartsOneRun) {
    Rotor machine;
    machine.Start();
    machine.game.touch.Tap();
    machine.game.Frames(5);
    // Five frames into a run of about 30, this tap falls well inside it. The 30 frames after the
    // end give a queued press time to show up as a second start.
    machine.game.touch.Tap();
    machine.RunToEnd();
    machine.game.Frames(30);
    EXPECT_EQ(machine.started.size(), 1u);
    EXPECT_EQ(machine.ended.size(), 1u);

    machine.game.touch.Hold();
    machine.RunToEnd();
    machine.game.Frames(30);
    EXPECT_EQ(machine.started.size(), 2u) << "held through its end";
    machine.game.touch.Release();
    // This frame lets the release be seen before the next tap, which then counts as a new press.
    machine.game.Frame();
    machine.game.touch.Tap();
    machine.game.Frame();
    EXPECT_EQ(machine.started.size(), 3u);
}

TEST(KnitterRotorTest, ARunStillGoingWhenThePhaseLeavesKnitIsNeverEnded) {
    Rotor machine;
    machine.Start();
    machine.game.touch.Tap();
    machine.game.Frames(10);
    machine.game.SetPhase(MechanicState::SEWING);
    // Ten frames of the run have passed, and 120 more are four times the length of "MOTOR", so an
    // end still being looked for would have been fired by now.
    machine.game.Frames(120);
    EXPECT_EQ(machine.started.size(), 1u);
    EXPECT_TRUE(machine.ended.empty());
}

TEST(KnitterRotorTest, EachRopeDrawsWithAMaterialOfItsOwnFromCreation) {
    Rotor machine;
    machine.Start();
    // Nothing but the start has happened here, with no frame run and no colour signal fired, so
    // the separate materials must come from start-up. The spare rope is the control: it keeps the
    // shared one.
    const auto& outer = machine.rope->SharedMaterial();
    const auto& inner = machine.innerRope->SharedMaterial();
    ASSERT_TRUE(outer && inner);
    EXPECT_NE(outer, machine.twine);
    EXPECT_NE(inner, machine.twine);
    EXPECT_NE(outer, inner);
    EXPECT_TRUE(Near(outer->MainColor(), Twine));
    EXPECT_EQ(machine.spare->SharedMaterial(), machine.twine);
}

TEST(KnitterRotorTest, APickedColourFadesBothRopesLinearlyOverHalfASecondInAnyPhase) {
    Rotor machine;
    // The phase is left as it is, not set to KNIT, to show that a fade does not depend on it.
    // After 15 of 30 frames red has gone from 0.85 to 0.89 on its way to 0.93.
    machine.game.Start();
    machine.Pick(Rose);
    machine.game.Frames(15);
    const engine::Color halfway = engine::Lerp(Twine, Rose, 0.5f);
    EXPECT_TRUE(Near(machine.rope->SharedMaterial()->MainColor(), halfway));
    EXPECT_TRUE(Near(machine.innerRope->SharedMaterial()->MainColor(), halfway));
    machine.game.Frames(15);
    EXPECT_TRUE(Near(machine.rope->SharedMaterial()->MainColor(), Rose));
    EXPECT_TRUE(Near(machine.innerRope->SharedMaterial()->MainColor(), Rose));
    EXPECT_TRUE(Near(machine.twine->MainColor(), Twine)) << "no other object is recoloured";
}

TEST(KnitterRotorTest, OfTwoOverlappingFadesTheLastPickedColourWins) {
    Rotor machine;
    machine.Start();
    machine.Pick(Rose);
    machine.game.Frames(10);
    machine.Pick(Navy);
    // The first fade spans frames 1 to 30 and the second frames 11 to 40. This stops at frame 30,
    // where the first one reaches Rose, so a colour other than Rose shows whose write came last.
    machine.game.Frames(20);
    EXPECT_FALSE(Near(machine.rope->SharedMaterial()->MainColor(), Rose))
        << "the later fade writes after the earlier one's end";
    machine.game.Frames(10);
    EXPECT_TRUE(Near(machine.rope->SharedMaterial()->MainColor(), Navy));
}

TEST(KnitterRotorTest, WithoutAStateMachineOrRopesAPressStartsARunThatPlaysNothing) {
    Rotor machine({.authored = false});
    machine.Start();
    machine.Pick(Navy);
    machine.game.touch.Tap();
    machine.game.Frames(60);
    EXPECT_EQ(machine.started.size(), 1u);
    EXPECT_TRUE(machine.ended.empty()) << "no run animation, so no end to see";
    EXPECT_EQ(machine.animator->CurrentState(0), "IDLE");
    EXPECT_TRUE(Near(machine.twine->MainColor(), Twine));
}

TEST(KnitterRotorTest, SteadyFramesAllocateNothingWhetherIdleOrRunning) {
    Rotor machine;
    machine.Start();
    // These frames run before counting starts, so one-time allocations of the first frames are
    // left out. The two frames after the tap below do the same for the start of a run.
    machine.game.Frames(3);
    {
        engine::testing_support::HeapCounter heap;
        machine.game.Frames(30);
        EXPECT_EQ(heap.Allocations(), 0u) << "idle";
    }
    machine.game.touch.Tap();
    machine.game.Frames(2);
    {
        engine::testing_support::HeapCounter heap;
        // With the two frames before, this makes 22, short of the 31 a run needs, so the whole
        // count falls inside the run. The last check confirms it.
        machine.game.Frames(20);
        EXPECT_EQ(heap.Allocations(), 0u) << "running";
    }
    EXPECT_TRUE(machine.ended.empty());
}

}  // namespace
}  // namespace knitting
