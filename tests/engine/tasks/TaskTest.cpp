/*
 * Checks what a coroutine receives when it awaits a task, in which frame it resumes, and what the
 * task itself reports afterwards. Tasks come from the loop's delay scheduler and end when the
 * delays advance, or at once if the delay is refused or its token is already cancelled. Observe
 * turns each outcome into one line of text, so value, failure and cancellation can be compared
 * through the same log. The clock has to move before the delays do, because a delay is judged by
 * the time the clock shows.
 */
#include "engine/tasks/Task.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TaskHarness.h"
#include "engine/scene/Misuse.h"
#include "engine/tasks/CancellationSource.h"
#include "engine/tasks/TaskCancelled.h"

namespace engine {
namespace {

using testing_tasks::FailureRecorder;
using testing_tasks::FrameLoop;

// Logs what an awaiting coroutine receives, and the frame it receives it in.
FireAndForget Observe(Task<int> task, const Clock& clock, std::vector<std::string>& log) {
    log.push_back("awaiting");
    std::string got;
    try {
        // A failed or cancelled task throws out of this co_await, so the assignment is skipped and
        // a handler below fills got instead.
        got = "value " + std::to_string(co_await task);
    } catch (const TaskCancelled&) {
        got = "cancelled";
    } catch (const std::exception& failure) {
        got = std::string("failed: ") + failure.what();
    }
    log.push_back(got + " in frame " + std::to_string(clock.Frame()));
}

class TaskTest : public testing::Test {
protected:
    using Log = std::vector<std::string>;

    // Even a zero delay needs a frame to end, so calling this also moves the shared clock on by
    // one frame.
    Task<int> Succeeded() {
        Task<int> task = loop.delays.Delay([] { return 7; }, 0.0f);
        loop.Frame();
        return task;
    }
    // The token is cancelled before the delay is made, so the task has ended on return and no
    // frame is needed.
    Task<int> Cancelled() {
        CancellationSource source;
        source.Cancel();
        return loop.delays.Delay([] { return 7; }, 1.0f, source.Token());
    }
    // Still pending on return: the getter runs, and throws, in the next frame.
    Task<int> Failed() {
        return loop.delays.Delay([]() -> int { throw std::runtime_error("no screen"); }, 0.0f);
    }

    FrameLoop loop;
    FailureRecorder failures;
    Log log;
};

TEST_F(TaskTest, AnAwaitingCoroutineResumesInsideTheAdvanceThatEndsTheTask) {
    Observe(loop.delays.Delay([] { return 7; }, 1.0f), loop.clock, log);
    EXPECT_EQ(log, (Log{"awaiting"}));
    // Two steps of 0.4 s reach 0.8 s, short of the 1 s delay. The third reaches 1.2 s in frame 3,
    // but the awaiter stays suspended until the delays advance too.
    loop.Frames(2, 0.4f);
    loop.clock.Advance(0.4f);
    EXPECT_EQ(log, (Log{"awaiting"})) << "not before the delays advance";
    loop.delays.Advance();
    EXPECT_EQ(log, (Log{"awaiting", "value 7 in frame 3"}));
}

TEST_F(TaskTest, AThrowingGetterFailsTheTaskAndTheAwaiterReceivesItsException) {
    Task<int> task = Failed();
    Observe(task, loop.clock, log);
    loop.Frame();
    ASSERT_TRUE(task.IsFailed());
    EXPECT_THROW(std::rethrow_exception(task.Failure()), std::runtime_error);
    EXPECT_EQ(log, (Log{"awaiting", "failed: no screen in frame 1"}));
}

TEST_F(TaskTest, ACancelledWaitThrowsTaskCancelledIntoTheAwaiter) {
    CancellationSource source;
    Observe(loop.delays.Delay([] { return 7; }, 1.0f, source.Token()), loop.clock, log);
    loop.Frame();
    source.Cancel();
    loop.Frame();
    EXPECT_EQ(log, (Log{"awaiting", "cancelled in frame 2"}));
}

TEST_F(TaskTest, AwaitingAnEndedTaskContinuesInsideTheCall) {
    const struct {
        const char* name;
        Task<int> task;
        std::string got;
    } rows[] = {
        {"succeeded", Succeeded(), "value 7"},
        {"cancelled", Cancelled(), "cancelled"},
        {"failed", loop.delays.Delay([] { return 7; }, -1.0f),
         "failed: a delay of -1 s is refused"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        log.clear();
        // No frame runs after this call, so both log lines must have been written before it
        // returned.
        Observe(row.task, loop.clock, log);
        ASSERT_EQ(log.size(), 2u);
        // Compares the start alone, since Observe appends the frame number.
        EXPECT_EQ(log[1].substr(0, row.got.size()), row.got);
    }
}

FireAndForget RecordOrder(Task<int> task, std::vector<int>& order, int id) {
    co_await task;
    order.push_back(id);
}

TEST_F(TaskTest, AwaitersOfOneTaskResumeInTheOrderTheyAwaited) {
    Task<int> task = loop.delays.Delay([] { return 7; }, 0.0f);
    std::vector<int> order;
    // All three suspend on the same task, so a single frame has to resume them in turn.
    for (int id : {1, 2, 3}) RecordOrder(task, order, id);
    loop.Frame();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

FireAndForget RunAfter(Task<void> task, std::vector<std::string>& log) {
    co_await task;
    log.push_back("after the action");
}

TEST_F(TaskTest, AVoidGetterIsADelayedAction) {
    // The getter runs before the task counts as ended, which puts "action" ahead of the awaiter's
    // line.
    Task<void> task = loop.delays.Delay([this] { log.push_back("action"); }, 0.0f);
    RunAfter(task, log);
    loop.Frame();
    EXPECT_TRUE(task.IsSucceeded());
    EXPECT_NO_THROW(task.Result());
    EXPECT_EQ(log, (Log{"action", "after the action"}));
}

TEST_F(TaskTest, ReadingTheResultOfATaskThatHasNotSucceededIsAMisuse) {
    const struct {
        Task<int> task;
        const char* says;
    } rows[] = {
        {loop.delays.Delay([] { return 7; }, 1.0f), "is pending"},
        {Cancelled(), "was cancelled"},
        {loop.delays.Delay([] { return 7; }, -1.0f), "failed"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.says);
        try {
            (void)row.task.Result();
            // Reached if Result() returns instead of throwing; without it such a row would pass
            // unnoticed.
            ADD_FAILURE() << "no misuse reported";
        } catch (const Misuse& misuse) {
            EXPECT_NE(std::string(misuse.what()).find(row.says), std::string::npos)
                << misuse.what();
        }
    }
    EXPECT_EQ(Succeeded().Result(), 7);
}

TEST_F(TaskTest, CopiesShareTheResult) {
    Task<int> task = loop.delays.Delay([] { return 7; }, 0.0f);
    const Task<int> copy = task;
    // The copy and the move are both made while the task is pending, so all three handles must see
    // a result that arrives later.
    Task<int> moved = std::move(task);
    loop.Frame();
    EXPECT_TRUE(copy.IsSucceeded());
    EXPECT_EQ(moved.Result(), 7);
    EXPECT_TRUE(task.IsSucceeded())
        << "a moved task still reads the result";  // NOLINT(bugprone-use-after-move)
}

}  // namespace
}  // namespace engine
