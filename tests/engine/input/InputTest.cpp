/*
 * Checks that Input takes one InputFrame from its source per Sample and answers queries from that
 * stored frame until the next Sample. A typical test queues frames in RecordingSource, sets it as
 * the source, steps with Frame() and reads the answers back. Bad touch indices and touch counts
 * must surface as Misuse, and playing a script must not allocate.
 */
#include <climits>
#include <cstdlib>
#include <new>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/InputSource.h"
#include "engine/input/ScriptedInput.h"
#include "engine/scene/Misuse.h"
#include "engine/time/Clock.h"
#include "tests/support/HeapCounter.h"

namespace engine {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Gives the frames it is handed, one per call, and records the clock frame of each call.
class RecordingSource : public InputSource {
public:
    InputFrame Next(const Clock& clock) override {
        asked.push_back(clock.Frame());
        // An empty queue gives a default frame, so extra samples read as no input; front() on an
        // empty vector would be undefined.
        InputFrame frame = queued.empty() ? InputFrame{} : queued.front();
        if (!queued.empty()) queued.erase(queued.begin());
        return frame;
    }
    bool Finished() const override { return queued.empty(); }

    std::vector<InputFrame> queued;
    std::vector<std::uint64_t> asked;
};

// Finger ids 3 and 5 differ from the indices 0 and 1, so a lookup by id instead of index would
// show. The pointer sits on the first touch.
InputFrame TwoTouches() {
    InputFrame frame;
    frame.primaryDown = true;
    frame.primaryHeld = true;
    frame.pointer = {10.0f, 20.0f};
    frame.touches[0] = {.fingerId = 3, .position = {10.0f, 20.0f}, .phase = TouchPhase::Began};
    frame.touches[1] = {.fingerId = 5, .position = {30.0f, 40.0f}, .phase = TouchPhase::Moved};
    frame.touchCount = 2;
    return frame;
}

class InputTest : public testing::Test {
protected:
    void Frame() {
        // The clock moves first, so the first sample is asked for at clock frame 1, not 0.
        clock.Advance(1.0f / 60.0f);
        input.Sample(clock);
    }

    Clock clock;
    Input input;
    RecordingSource source;
};

TEST_F(InputTest, EveryQueryOfAFrameAnswersFromTheOneSample) {
    InputFrame up;
    up.primaryUp = true;
    up.pointer = {7.0f, 8.0f};
    source.queued = {TwoTouches(), up};
    input.SetSource(&source);

    Frame();
    EXPECT_TRUE(input.PrimaryButtonDown());
    EXPECT_TRUE(input.PrimaryButtonHeld());
    EXPECT_FALSE(input.PrimaryButtonUp());
    EXPECT_EQ(input.PointerPosition(), Vec2(10.0f, 20.0f));
    ASSERT_EQ(input.TouchCount(), 2);
    EXPECT_EQ(input.GetTouch(1).fingerId, 5);
    EXPECT_EQ(input.GetTouch(1).position, Vec2(30.0f, 40.0f));
    EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Moved);
    // Asking again in the same frame never reaches the source.
    EXPECT_TRUE(input.PrimaryButtonDown());
    EXPECT_THAT(source.asked, ElementsAre(1u));

    Frame();
    EXPECT_FALSE(input.PrimaryButtonDown());
    EXPECT_FALSE(input.PrimaryButtonHeld());
    EXPECT_TRUE(input.PrimaryButtonUp());
    EXPECT_EQ(input.PointerPosition(), Vec2(7.0f, 8.0f));
    EXPECT_EQ(input.TouchCount(), 0);
    EXPECT_THAT(source.asked, ElementsAre(1u, 2u));
}

TEST_F(InputTest, WithoutASourceThereIsNoInput) {
    Frame();
    EXPECT_FALSE(input.PrimaryButtonDown());
    EXPECT_FALSE(input.PrimaryButtonHeld());
    EXPECT_EQ(input.TouchCount(), 0);
    EXPECT_EQ(input.PointerPosition(), Vec2(0.0f));
}

TEST_F(InputTest, ASourceChangeTakesEffectAtTheNextSample) {
    source.queued = {TwoTouches()};
    input.SetSource(&source);
    Frame();

    // Dropping the source leaves the current sample in place, so answers do not change in the
    // middle of a frame.
    input.SetSource(nullptr);
    EXPECT_TRUE(input.PrimaryButtonDown());
    EXPECT_EQ(input.TouchCount(), 2);
    Frame();
    EXPECT_FALSE(input.PrimaryButtonDown());
    EXPECT_EQ(input.TouchCount(), 0);
}

class InputTouchIndexTest : public InputTest, public testing::WithParamInterface<int> {};

TEST_P(InputTouchIndexTest, AnIndexOutsideTheTouchesIsAReportedMisuse) {
    source.queued = {TwoTouches()};
    input.SetSource(&source);
    Frame();
    try {
        (void)input.GetTouch(GetParam());
        FAIL() << "no misuse reported";
    } catch (const Misuse& misuse) {
        EXPECT_THAT(misuse.what(), HasSubstr("no touch " + std::to_string(GetParam())));
        EXPECT_THAT(misuse.what(), HasSubstr("2 touches"));
    }
}

// With two touches listed, 2 is the first index past the end and -1 the nearest before the start;
// the int extremes catch range checks that overflow.
INSTANTIATE_TEST_SUITE_P(BeyondEitherEnd, InputTouchIndexTest,
                         testing::Values(-1, 2, InputFrame::MaxTouches, INT_MIN, INT_MAX));

// TwoTouches() has primaryDown set and real touches, so the empty answers afterwards show that no
// part of the rejected frame was kept.
TEST_F(InputTest, ASourceListingTooManyTouchesIsAReportedMisuseAndLeavesNoInput) {
    for (const int count : {InputFrame::MaxTouches + 1, -1}) {
        InputFrame bad = TwoTouches();
        bad.touchCount = count;
        source.queued = {bad};
        input.SetSource(&source);
        EXPECT_THROW(Frame(), Misuse) << count;
        EXPECT_EQ(input.TouchCount(), 0);
        EXPECT_FALSE(input.PrimaryButtonDown());
        EXPECT_THROW((void)input.GetTouch(0), Misuse);
    }
}

// The script is parsed before counting starts. It plays for 29 frames (1 + 5 + 1 + 12 + 1, then 7
// for the hold and 2 for the tap), so the 120 frames also cover sampling a script that has ended.
TEST_F(InputTest, AFrameOfScriptedInputAllocatesNothing) {
    ScriptedInput script = ScriptedInput::Parse(
        "press 10 10\nframes 5\nmove 20 20\nwait 0.2\nrelease\nhold 5 5 0.1\ntap 1 1\n", "s.txt");
    input.SetSource(&script);
    const testing_support::HeapCounter heap;
    for (int i = 0; i < 120; ++i) Frame();
    EXPECT_EQ(heap.Allocations(), 0u);
    EXPECT_TRUE(script.Finished());
}

}  // namespace
}  // namespace engine
