/*
 * Tests timed waits that are driven by frames: when a wait ends, with what outcome, and what
 * happens when code resumed by one wait touches the scheduler again. A table of cases is run frame
 * by frame, with an optional cancel at a chosen point, and the frame and outcome are compared with
 * the row. Further tests use small coroutines that await a delay and then begin, clear or advance
 * from inside the running advance. The last test counts heap allocations while no wait is due.
 */
#include "engine/tasks/DelayScheduler.h"

#include <cstdlib>
#include <limits>
#include <new>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TaskHarness.h"
#include "engine/tasks/CancellationSource.h"
#include "tests/support/HeapCounter.h"

namespace engine {
namespace {

using testing_tasks::Counted;
using testing_tasks::FailureRecorder;
using testing_tasks::FrameLoop;

// None passes an absent token, Before cancels ahead of the call, and During cancels once the frame
// given in the row has run.
enum class TokenUse { None, Before, During };
enum class Outcome { Succeeded, Cancelled, Failed, Pending };

// One wait and its expected end. A wait ends in the first frame whose elapsed time reaches it: 1
// second in steps of 0.4 passes 0.4 and 0.8 and ends at 1.2, in frame 3. Lengths are rounded to
// whole milliseconds, halves upward: 0.0004 becomes 0 and ends in frame 1, while 0.0005 becomes 1
// ms and takes ten frames of 0.1 ms.
struct DelayCase {
    const char* name;
    float seconds;
    float frameSeconds;
    TokenUse token;
    int cancelAfterFrame;  // with During: frames after the call, 0 for the frame of the call
    int endsInFrame;       // frames after the call; 0 is inside the call, -1 never
    Outcome outcome;
};

constexpr float Frame60 = 1.0f / 60.0f;
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Infinity = std::numeric_limits<float>::infinity();

using enum TokenUse;
using enum Outcome;

// clang-format off
const DelayCase delayCases[] = {
    {"ZeroEndsAtTheFirstAdvanceAfterTheCall",  0.0f,     Frame60, None,   0, 1,   Succeeded},
    {"NegativeZeroIsZero",                     -0.0f,    Frame60, None,   0, 1,   Succeeded},
    {"OneSecondAtFourTenthsEndsAtElapsed1_2",  1.0f,     0.4f,    None,   0, 3,   Succeeded},
    {"FiveHundredthsAt60fps",                  0.05f,    Frame60, None,   0, 3,   Succeeded},
    {"AQuarterAt60fps",                        0.25f,    Frame60, None,   0, 15,  Succeeded},
    {"TwoSecondsAt60fps",                      2.0f,     Frame60, None,   0, 120, Succeeded},
    {"FourTenthsOfAMillisecondRoundsToZero",   0.0004f,  0.0001f, None,   0, 1,   Succeeded},
    {"HalfAMillisecondRoundsUpToOne",          0.0005f,  0.0001f, None,   0, 10,  Succeeded},
    {"OneAndAHalfMillisecondsRoundsUpToTwo",   0.0015f,  0.0001f, None,   0, 20,  Succeeded},
    {"LongestAcceptedWaitIsPending",           9.2e15f,  1.0f,    None,   0, -1,  Pending},
    {"NegativeIsRefused",                      -1.0f,    Frame60, None,   0, 0,   Failed},
    {"NegativeBelowHalfAMillisecondIsRefused", -0.0004f, Frame60, None,   0, 0,   Failed},
    {"NaNIsRefused",                           NaN,      Frame60, None,   0, 0,   Failed},
    {"InfinityIsRefused",                      Infinity, Frame60, None,   0, 0,   Failed},
    {"JustPastTheMillisecondRangeIsRefused",   9.3e15f,  Frame60, None,   0, 0,   Failed},
    {"HugeIsRefused",                          1e30f,    Frame60, None,   0, 0,   Failed},
    {"RefusalComesBeforeCancellation",         NaN,      Frame60, Before, 0, 0,   Failed},
    {"CancelledBeforeTheCall",                 1.0f,     0.4f,    Before, 0, 0,   Cancelled},
    {"CancelledBeforeAZeroWait",               0.0f,     Frame60, Before, 0, 0,   Cancelled},
    {"CancelledInTheFrameOfTheCall",           1.0f,     0.4f,    During, 0, 1,   Cancelled},
    {"CancellationBeatsAZeroWait",             0.0f,     Frame60, During, 0, 1,   Cancelled},
    {"CancelledDuringTheWait",                 1.0f,     0.4f,    During, 1, 2,   Cancelled},
    {"CancelledJustBeforeTheLastFrame",        1.0f,     0.4f,    During, 2, 3,   Cancelled},
};
// clang-format on

Outcome OutcomeOf(const Task<int>& task) {
    // A task in none of the three ended states counts as pending.
    if (task.IsSucceeded()) return Outcome::Succeeded;
    if (task.IsCancelled()) return Outcome::Cancelled;
    if (task.IsFailed()) return Outcome::Failed;
    return Outcome::Pending;
}

class DelayOutcomeTest : public testing::TestWithParam<DelayCase> {};

TEST_P(DelayOutcomeTest, EndsInTheExpectedFrameWithTheExpectedOutcome) {
    const DelayCase& row = GetParam();
    FrameLoop loop;
    loop.Frames(5, row.frameSeconds);  // begin mid-run, not at frame 0
    // The getter records its frames relative to this one, so they can be compared with the frame
    // numbers in the row.
    const std::uint64_t start = loop.clock.Frame();

    CancellationSource source;
    // Has to happen before Delay is called, because these rows expect the task to be ended already
    // when the call returns.
    if (row.token == TokenUse::Before) source.Cancel();
    const CancellationToken token =
        row.token == TokenUse::None ? CancellationToken{} : source.Token();
    // Collects each frame in which the getter runs, so both an extra call and a call at the wrong
    // time would show.
    std::vector<std::uint64_t> getterFrames;
    Task<int> task = loop.delays.Delay(
        [&] {
            getterFrames.push_back(loop.clock.Frame() - start);
            return 7;
        },
        row.seconds, token);

    // Does nothing except in the one frame the row names, so it can be called after every frame.
    const auto cancelIfDue = [&](int frame) {
        if (row.token != TokenUse::During || frame != row.cancelAfterFrame) return;
        source.Cancel();
        EXPECT_FALSE(task.IsCompleted()) << "a cancel shows at the next advance, not inside Cancel";
    };
    // A refused wait, or one cancelled beforehand, is over when Delay returns. That counts as
    // frame 0, and the loop below is then skipped.
    int endedIn = task.IsCompleted() ? 0 : -1;
    // Covers a cancel in the frame of the call, after the wait began and before any advance.
    cancelIfDue(0);
    // The three extra frames let a wait that ends late report its real frame instead of -1. A wait
    // expected to stay pending is watched for 200 frames.
    const int lastFrame = row.endsInFrame < 0 ? 200 : row.endsInFrame + 3;
    for (int frame = 1; frame <= lastFrame && endedIn < 0; ++frame) {
        loop.Frame(row.frameSeconds);
        // The end is noted before the cancel is made, so a cancel after frame 2 is first seen by
        // the advance of frame 3.
        if (task.IsCompleted()) endedIn = frame;
        cancelIfDue(frame);
    }

    EXPECT_EQ(endedIn, row.endsInFrame);
    EXPECT_EQ(OutcomeOf(task), row.outcome);
    if (row.outcome == Outcome::Succeeded) {
        EXPECT_EQ(task.Result(), 7);
        EXPECT_EQ(getterFrames, std::vector<std::uint64_t>{static_cast<std::uint64_t>(endedIn)})
            << "the getter runs once, in the frame the wait ends";
    } else {
        EXPECT_TRUE(getterFrames.empty()) << "the getter is never called";
    }
    if (row.outcome == Outcome::Failed && task.Failure()) {
        // A refusal is delivered as a failed task and not thrown from Delay, so the stored
        // exception has to be rethrown to check its type.
        EXPECT_THROW(std::rethrow_exception(task.Failure()), std::invalid_argument);
    }
    // A wait that has ended in whatever way must leave the scheduler's list, so only pending ones
    // are still counted.
    EXPECT_EQ(loop.delays.Count(), row.outcome == Outcome::Pending ? 1u : 0u);
}

// GoogleTest finds this overload by argument-dependent lookup and prints the row's name in failure
// messages instead of its raw bytes.
void PrintTo(const DelayCase& row, std::ostream* out) {
    *out << row.name;
}

INSTANTIATE_TEST_SUITE_P(Table, DelayOutcomeTest, testing::ValuesIn(delayCases),
                         [](const testing::TestParamInfo<DelayCase>& info) {
                             return std::string(info.param.name);
                         });

class DelaySchedulerTest : public testing::Test {
protected:
    FrameLoop loop;
    FailureRecorder failures;
};

// A delay begun by a per-frame callback is advanced in the same frame's update phase, where
// only its cancellation is looked at.
TEST_F(DelaySchedulerTest, AnAdvanceInTheFrameOfTheCallOnlyLooksForCancellation) {
    CancellationSource source;
    Task<int> waiting = loop.delays.Delay([] { return 1; }, 0.0f);
    Task<int> cancelled = loop.delays.Delay([] { return 2; }, 0.0f, source.Token());
    source.Cancel();
    // Calls Advance directly, so the clock has not moved since the waits began. Even a zero wait
    // must stay pending, while the cancelled one ends.
    loop.delays.Advance();
    EXPECT_FALSE(waiting.IsCompleted());
    EXPECT_TRUE(cancelled.IsCancelled());
    loop.Frame();
    EXPECT_TRUE(waiting.IsSucceeded());
}

TEST_F(DelaySchedulerTest, WaitsDueInOneFrameEndInTheOrderTheyBegan) {
    std::vector<std::string> calls;
    // With steps of 0.4, the 0.2 wait is due in the first frame. The waits of 1.0 and 0.9 both
    // miss 0.8 and become due at 1.2, so the longer one ends first because it began first.
    Task<int> first = loop.delays.Delay(
        [&] {
            calls.push_back("first");
            return 1;
        },
        1.0f);
    Task<int> second = loop.delays.Delay(
        [&] {
            calls.push_back("second");
            return 2;
        },
        0.9f);
    Task<int> third = loop.delays.Delay(
        [&] {
            calls.push_back("third");
            return 3;
        },
        0.2f);
    loop.Frame(0.4f);
    EXPECT_EQ(calls, (std::vector<std::string>{"third"}));
    loop.Frames(2, 0.4f);
    EXPECT_EQ(calls, (std::vector<std::string>{"third", "first", "second"}));
}

// Each wait of a chain counts from the frame the previous one resumed in, with no carry-over.
FireAndForget Chain(DelayScheduler& delays, const Clock& clock,
                    std::vector<std::uint64_t>& frames) {
    for (float seconds : {2.0f, 0.3f, 2.0f}) {
        // The getter returns the frame in which the wait ends, and the coroutine resumes with that
        // value and begins its next wait from there.
        frames.push_back(co_await delays.Delay([&clock] { return clock.Frame(); }, seconds));
    }
}

TEST_F(DelaySchedulerTest, AWaitBegunByAContinuationCountsFromTheNextFrame) {
    std::vector<std::uint64_t> frames;
    // Runs up to its first wait before returning, so that wait counts from frame 0.
    Chain(loop.delays, loop.clock, frames);
    loop.Frames(300);
    // At 60 frames per second the waits take 120, 18 and 120 frames, which add up to 120, 138 and
    // 258.
    EXPECT_EQ(frames, (std::vector<std::uint64_t>{120, 138, 258}));
}

// The task is taken by value so that it lives in the coroutine's frame, while the scheduler and
// the result slot are references and must outlive it.
FireAndForget BeginAndCancel(Task<int> task, DelayScheduler& delays,
                             std::optional<Task<int>>& begun) {
    co_await task;
    CancellationSource source;
    begun.emplace(delays.Delay([] { return 2; }, 1.0f, source.Token()));
    // The source goes away right after this, but the token given to the wait still reports the
    // cancel.
    source.Cancel();
}

TEST_F(DelaySchedulerTest, AWaitBegunByAContinuationIsFirstLookedAtInTheNextFrame) {
    std::optional<Task<int>> begun;
    BeginAndCancel(loop.delays.Delay([] { return 1; }, 0.0f), loop.delays, begun);
    // The new wait is begun and cancelled while this advance is running. That advance must not
    // look at it, not even for cancellation, so it is still open here and ends one frame later.
    loop.Frame();
    ASSERT_TRUE(begun.has_value());
    EXPECT_FALSE(begun->IsCompleted());
    loop.Frame();
    EXPECT_TRUE(begun->IsCancelled());
}

FireAndForget HoldUntilEnd(Task<int> task, int& live, std::vector<std::string>& log) {
    // Lives in the coroutine's frame, so the count stays at 1 while the coroutine is suspended and
    // drops to 0 when the frame is destroyed.
    Counted counted(live);
    log.push_back("waiting");
    // The text is appended only if the wait really resumes this coroutine, so its absence from the
    // log shows that nothing ran.
    log.push_back("resumed with " + std::to_string(co_await task));
}

TEST_F(DelaySchedulerTest, ClearDestroysSuspendedFramesWithoutRunningAnything) {
    int live = 0;
    int getterCalls = 0;
    std::vector<std::string> log;
    Task<int> task = loop.delays.Delay([&] { return ++getterCalls; }, 0.5f);
    HoldUntilEnd(task, live, log);
    ASSERT_EQ(live, 1);

    // The task reports cancelled to whoever still holds it, but the coroutine waiting on it is
    // destroyed without being resumed.
    loop.delays.Clear();
    EXPECT_EQ(live, 0) << "the suspended frame is destroyed";
    EXPECT_TRUE(task.IsCancelled());
    // Runs a full second, well past the wait of 0.5, to show that nothing left over fires later.
    loop.Frames(60);
    EXPECT_EQ(log, (std::vector<std::string>{"waiting"})) << "nothing resumes";
    EXPECT_EQ(getterCalls, 0);
    EXPECT_EQ(loop.delays.Count(), 0u);
    EXPECT_TRUE(failures.lines.empty());
}

TEST(DelaySchedulerLifeTest, DestroyingTheSchedulerDestroysSuspendedFrames) {
    int live = 0;
    std::vector<std::string> log;
    {
        // Declared ahead of the scheduler that is built on it, so it is destroyed after the
        // scheduler.
        Clock clock;
        DelayScheduler delays(clock);
        HoldUntilEnd(delays.Delay([] { return 1; }, 1.0f), live, log);
        ASSERT_EQ(live, 1);
    }
    EXPECT_EQ(live, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"waiting"}));
}

FireAndForget ClearWhenResumed(Task<int> task, DelayScheduler& delays,
                               std::vector<std::string>& log) {
    co_await task;
    log.push_back("clearing");
    // Runs from inside the scheduler's own advance, because that is what resumed this coroutine.
    delays.Clear();
}

TEST_F(DelaySchedulerTest, AClearFromAContinuationEndsTheRestOfThatAdvance) {
    int live = 0;
    std::vector<std::string> log;
    ClearWhenResumed(loop.delays.Delay([] { return 1; }, 0.0f), loop.delays, log);
    // Due in the same frame but behind the clearing coroutine. It must be destroyed unresumed,
    // which is why its resumed line is missing from the log.
    HoldUntilEnd(loop.delays.Delay([] { return 2; }, 0.0f), live, log);
    // Not due in this frame, so it shows that Clear also reaches waits the advance would have left
    // pending.
    Task<int> later = loop.delays.Delay([] { return 3; }, 1.0f);

    loop.Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"waiting", "clearing"}));
    EXPECT_EQ(live, 0);
    EXPECT_TRUE(later.IsCancelled());
    EXPECT_EQ(loop.delays.Count(), 0u);
}

FireAndForget AdvanceWhenResumed(Task<int> task, DelayScheduler& delays) {
    co_await task;
    // A nested advance is refused, and the coroutine's failure reaches the recorder as one line
    // instead of escaping through the outer advance.
    delays.Advance();
}

TEST_F(DelaySchedulerTest, AdvancingFromAContinuationIsAReportedMisuse) {
    AdvanceWhenResumed(loop.delays.Delay([] { return 1; }, 0.0f), loop.delays);
    // Begins after the misusing wait and is due in the same frame, so it succeeds only if the
    // outer advance carries on past the failure.
    Task<int> other = loop.delays.Delay([] { return 2; }, 0.0f);
    loop.Frame();
    ASSERT_EQ(failures.lines.size(), 1u);
    EXPECT_NE(failures.lines[0].find("DelayScheduler::Advance called from inside"),
              std::string::npos)
        << failures.lines[0];
    EXPECT_TRUE(other.IsSucceeded()) << "the outer advance goes on";
}

TEST_F(DelaySchedulerTest, AdvanceAllocatesNothingWhileNoWaitIsDue) {
    // Counts from its construction on, so the setup before it is left out.
    const testing_support::HeapCounter idle;
    loop.Frames(10);
    EXPECT_EQ(idle.Allocations(), 0u) << "with nothing pending";

    std::vector<Task<int>> tasks;
    for (int i = 0; i < 8; ++i) tasks.push_back(loop.delays.Delay([i] { return i; }, 10.0f));
    CancellationSource source;
    // Has a token, so the cancellation check made in every frame is included in the measurement
    // too.
    Task<int> withToken = loop.delays.Delay([] { return 0; }, 10.0f, source.Token());
    // Created after the waits and the vector have taken their memory. The 60 frames that follow
    // cover 1 of the 10 seconds, so no wait comes due while counting.
    const testing_support::HeapCounter pending;
    loop.Frames(60);
    EXPECT_EQ(pending.Allocations(), 0u) << "with waits pending and none due";
}

}  // namespace
}  // namespace engine
