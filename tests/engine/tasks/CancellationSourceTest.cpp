/*
 * Checks that cancelling is state shared by a source, its copies and its tokens, and that this
 * state outlives the source. Most tests ask the tokens directly, while the last one passes them to
 * pending delays and steps frames to see which waits stop.
 */
#include "engine/tasks/CancellationSource.h"

#include <optional>

#include <gtest/gtest.h>

#include "TaskHarness.h"
#include "engine/tasks/CancellationToken.h"

namespace engine {
namespace {

using testing_tasks::FrameLoop;

TEST(CancellationSourceTest, AnAbsentTokenIsNeverCancelled) {
    EXPECT_FALSE(CancellationToken().IsCancelled());
}

TEST(CancellationSourceTest, EveryTokenAndCopySeesOneCancel) {
    CancellationSource source;
    // Taken before the cancel, so the token has to look at shared state rather than keep a
    // snapshot from when it was handed out.
    const CancellationToken before = source.Token();
    const CancellationSource copy = source;
    EXPECT_FALSE(before.IsCancelled());
    source.Cancel();
    // Cancelling a second time is allowed and changes nothing.
    source.Cancel();
    EXPECT_TRUE(before.IsCancelled());
    EXPECT_TRUE(source.Token().IsCancelled());
    EXPECT_TRUE(copy.IsCancelled());
}

TEST(CancellationSourceTest, AMovedSourceStillCancels) {
    CancellationSource source;
    CancellationSource taken = std::move(source);
    source.Cancel();  // NOLINT(bugprone-use-after-move): a move leaves no empty source
    EXPECT_TRUE(taken.IsCancelled());
}

// The owner of a pending wait cancels and releases its source in one go (a dispose).
TEST(CancellationSourceTest, ReleasingTheSourceLeavesItsTokensAsTheyWere) {
    FrameLoop loop;
    // Held in optionals so that reset can destroy each source at a chosen moment while its tokens
    // live on.
    std::optional<CancellationSource> cancelled(std::in_place);
    std::optional<CancellationSource> untouched(std::in_place);
    Task<int> stopped = loop.delays.Delay([] { return 1; }, 0.5f, cancelled->Token());
    Task<int> running = loop.delays.Delay([] { return 2; }, 0.5f, untouched->Token());
    const CancellationToken token = cancelled->Token();
    cancelled->Cancel();
    cancelled.reset();
    // Releasing a source is not a cancel: the wait that uses its token keeps running and ends
    // normally.
    untouched.reset();
    EXPECT_TRUE(token.IsCancelled());

    loop.Frame();
    EXPECT_TRUE(stopped.IsCancelled());
    EXPECT_FALSE(running.IsCompleted());
    // The wait of 0.5 seconds needs 30 frames at 60 per second. With the frame above, 31 have
    // passed by now.
    loop.Frames(30);
    EXPECT_TRUE(running.IsSucceeded());
}

}  // namespace
}  // namespace engine
