/*
 * Runs coroutines that nobody awaits and checks how far each gets inside the call, where an
 * exception that escapes it goes, and that its locals are released. They wait on delays that end
 * when the fixture's loop steps a frame, so a test decides exactly when they resume. A Counted
 * local shows the frame's life: live is 1 while the coroutine is suspended and 0 once it has
 * ended. Reported failures collect in failures.lines, in the order they were reported.
 */
#include "engine/tasks/FireAndForget.h"

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TaskHarness.h"
#include "engine/tasks/CancellationSource.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskCancelled.h"

namespace engine {
namespace {

using testing_tasks::Counted;
using testing_tasks::FailureRecorder;
using testing_tasks::FrameLoop;

using Log = std::vector<std::string>;

FireAndForget Steps(Task<int> task, Log& log, int& live) {
    Counted counted(live);
    log.push_back("before");
    co_await task;
    log.push_back("after");
}

FireAndForget FailAfter(Task<int> task, int& live) {
    Counted counted(live);
    co_await task;
    throw std::runtime_error("screen missing");
}

FireAndForget FailAtOnce(int& live) {
    Counted counted(live);
    throw std::runtime_error("bad start");
    // Not reached, but a co_ keyword in the body is what makes this a coroutine; without it the
    // throw would leave the call as an ordinary exception.
    co_return;
}

FireAndForget CancelOut(Task<int> task, int& live) {
    Counted counted(live);
    co_await task;
}

class FireAndForgetTest : public testing::Test {
protected:
    FrameLoop loop;
    // Installs its reporter before the test body and restores the default after it, so a test may
    // replace the reporter without affecting the next one.
    FailureRecorder failures;
    Log log;
    int live = 0;
};

TEST_F(FireAndForgetTest, RunsToItsFirstSuspensionInsideTheCallAndFreesItselfAtTheEnd) {
    Steps(loop.delays.Delay([] { return 1; }, 0.0f), log, live);
    EXPECT_EQ(log, (Log{"before"}));
    EXPECT_EQ(live, 1);
    loop.Frame();
    EXPECT_EQ(log, (Log{"before", "after"}));
    EXPECT_EQ(live, 0);
}

TEST_F(FireAndForgetTest, AnEscapingFailureIsReportedOnceAndTheFrameIsFreed) {
    FailAtOnce(live);
    EXPECT_EQ(failures.lines, (Log{"unobserved failure: bad start"})) << "inside the call";

    FailAfter(loop.delays.Delay([] { return 1; }, 0.0f), live);
    EXPECT_EQ(failures.lines.size(), 1u);
    loop.Frame();
    EXPECT_EQ(failures.lines,
              (Log{"unobserved failure: bad start", "unobserved failure: screen missing"}));
    EXPECT_EQ(live, 0);
}

TEST_F(FireAndForgetTest, AnEscapingCancellationIsDroppedSilently) {
    CancellationSource source;
    CancelOut(loop.delays.Delay([] { return 1; }, 1.0f, source.Token()), live);
    source.Cancel();
    loop.Frame();
    EXPECT_TRUE(failures.lines.empty());
    EXPECT_EQ(live, 0);
}

TEST_F(FireAndForgetTest, ForgetReportsAFailedTaskAndDropsACancelledOne) {
    CancellationSource source;
    source.Cancel();
    Forget(loop.delays.Delay([] { return 1; }, 1.0f, source.Token()));
    Forget(loop.delays.Delay([]() -> int { throw std::runtime_error("getter broke"); }, 0.0f));
    // A refused delay has already failed when Forget receives it, so its line comes first although
    // it is forgotten last; the getter throws in the frame below.
    Forget(loop.delays.Delay([] {}, std::numeric_limits<float>::quiet_NaN()));
    loop.Frame();
    ASSERT_EQ(failures.lines.size(), 2u);
    EXPECT_EQ(failures.lines[0].rfind("unobserved failure: a delay of nan s is refused", 0), 0u)
        << failures.lines[0];
    EXPECT_EQ(failures.lines[1], "unobserved failure: getter broke");
}

TEST_F(FireAndForgetTest, AReporterThatThrowsDoesNotEscape) {
    SetUnobservedFailureReporter([](const std::string&) { throw std::logic_error("reporter"); });
    EXPECT_NO_THROW(FailAtOnce(live));
    EXPECT_EQ(live, 0);
}

TEST(UnobservedFailureTest, TheDefaultReporterWritesOneLineToStandardError) {
    // An empty function selects the default reporter.
    SetUnobservedFailureReporter({});
    testing::internal::CaptureStderr();
    ReportUnobservedFailure(std::make_exception_ptr(std::runtime_error("boom")));
    // A cancellation adds no line, so the captured text ends after boom.
    ReportUnobservedFailure(std::make_exception_ptr(TaskCancelled()));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "unobserved failure: boom\n");
}

}  // namespace
}  // namespace engine
