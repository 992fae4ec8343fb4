/*
 * Sends pointer events through a ScriptRecorder, then parses the text it wrote and checks that the
 * replay gives the same frames. QueueSource fills a PointerQueue as each frame is asked for, the
 * recorder passes the frames on while writing to a string stream, and ScriptedInput plays that
 * string back. Both runs advance a new Clock by the same step, because frames are compared by
 * index.
 */
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "engine/input/PointerQueue.h"
#include "engine/input/ScriptRecorder.h"
#include "engine/input/ScriptedInput.h"
#include "engine/time/Clock.h"

namespace engine {
namespace {

// Pointer events queued before chosen frames, as a window delivers them.
struct Burst {
    // Compared with Clock::Frame(), which is 1 after the first Advance, so a burst for frame 3
    // shows in played[2].
    int frame;
    void (*events)(PointerQueue&);
};

class QueueSource : public InputSource {
public:
    explicit QueueSource(std::vector<Burst> bursts) : _bursts(std::move(bursts)) {}
    InputFrame Next(const Clock& clock) override {
        // Bursts go in before queue.Next(), so a press queued for a frame can begin in that same
        // frame.
        for (const Burst& burst : _bursts)
            if (burst.frame == static_cast<int>(clock.Frame())) burst.events(queue);
        return queue.Next();
    }
    bool Finished() const override { return false; }

    PointerQueue queue;

private:
    std::vector<Burst> _bursts;
};

void ExpectSameFrame(const InputFrame& a, const InputFrame& b, int frame) {
    SCOPED_TRACE(frame);
    EXPECT_EQ(a.primaryDown, b.primaryDown);
    EXPECT_EQ(a.primaryHeld, b.primaryHeld);
    EXPECT_EQ(a.primaryUp, b.primaryUp);
    EXPECT_EQ(a.pointer, b.pointer);
    // An assert, because the loop below indexes both touch arrays with one count.
    ASSERT_EQ(a.touchCount, b.touchCount);
    for (int i = 0; i < a.touchCount; ++i) {
        EXPECT_EQ(a.touches[i].fingerId, b.touches[i].fingerId);
        EXPECT_EQ(a.touches[i].position, b.touches[i].position);
        EXPECT_EQ(a.touches[i].phase, b.touches[i].phase);
    }
}

// Clicks faster than a frame, drags, presses while held and releases with nothing held: the
// recorded script replays every frame as the pointer gave it.
TEST(RecordingTest, ARecordedScriptReplaysTheSameFrames) {
    QueueSource source({
        {3,
         [](PointerQueue& q) {
             q.Press({10.5f, 20.25f});
         }},
        {5,
         [](PointerQueue& q) {
             q.Move({11, 20});
             q.Move({12.125f, 21});
             q.Release();
             q.Press({40, 50});
             q.Release();
         }},
        {12, [](PointerQueue& q) { q.Release(); }},
        {14,
         [](PointerQueue& q) {
             q.Press({1, 2});
             q.Press({3, 4});
             q.Move({5, 6});
         }},
        {30, [](PointerQueue& q) { q.Release(); }},
    });
    constexpr int Frames = 40;
    std::vector<InputFrame> played;
    std::ostringstream script;
    {
        // The recorder is destroyed at the end of this block, before script.str() is read, so the
        // string also holds whatever it writes on destruction.
        ScriptRecorder recorder(source, script);
        Clock clock;
        for (int i = 0; i < Frames; ++i) {
            clock.Advance(1.0f / 60.0f);
            played.push_back(recorder.Next(clock));
        }
    }
    SCOPED_TRACE(script.str());
    ScriptedInput replay = ScriptedInput::Parse(script.str(), "recorded");
    Clock clock;
    for (int i = 0; i < Frames; ++i) {
        clock.Advance(1.0f / 60.0f);
        ExpectSameFrame(replay.Next(clock), played[static_cast<std::size_t>(i)], i + 1);
    }
    // The burst at frame 5 spreads over four frames: both moves merge in played[4], then release,
    // press and release take played[5], played[6] and played[7].
    EXPECT_EQ(played[2].primaryDown, true);
    EXPECT_EQ(played[4].touches[0].phase, TouchPhase::Moved);
    EXPECT_EQ(played[5].primaryUp, true);
    EXPECT_EQ(played[6].primaryDown, true) << "a click within one frame is two frames";
    EXPECT_EQ(played[7].primaryUp, true);
}

}  // namespace
}  // namespace engine
