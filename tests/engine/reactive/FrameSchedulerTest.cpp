/*
 * Checks when work placed on a frame scheduler runs, in what order, and how it ends. The fixture
 * drives time by hand, so tests state waits as numbers of frames, and handlers write to a log or
 * note clock.Frame(). Per-frame subscriptions, timers and delayed stream values share one
 * scheduler, whose Count shows what it still holds.
 */
#include "engine/reactive/FrameScheduler.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/reactive/DisposalGroup.h"
#include "engine/reactive/ObservableValue.h"
#include "engine/reactive/Subject.h"
#include "engine/time/Clock.h"
#include "tests/engine/reactive/Counted.h"
#include "tests/support/HeapCounter.h"

namespace engine {
namespace {

using testing_support::Counted;
using testing_support::HeapCounter;
using Log = std::vector<std::string>;

constexpr float Frame60 = 1.0f / 60.0f;

class FrameSchedulerTest : public testing::Test {
protected:
    // One frame as the runtime runs it: time advances, then the update phase ticks.
    void Frame(float seconds = Frame60) {
        clock.Advance(seconds);
        scheduler.Tick();
    }
    void Frames(int count, float seconds = Frame60) {
        for (int i = 0; i < count; ++i) Frame(seconds);
    }
    // The generic parameter lets one recorder serve Unit streams as well as int ones.
    auto Record(std::string entry) {
        return [this, entry](const auto&) { log.push_back(entry); };
    }

    Clock clock;
    FrameScheduler scheduler{clock};
    Log log;
};

// The wait rule, shared by timers and delayed values: the frame a wait begins in never counts,
// whether it began before the tick or inside it, and the summed durations are compared with a
// tolerance so that 1/60 s frames land on the whole frame.
enum class WaitKind { Timer, Delay };

// One case of the wait rule. framesLater counts from the frame the wait began in, so 1 means the
// very next frame.
struct WaitRow {
    const char* name;
    float seconds;
    float frameSeconds;
    bool startInsideTick;
    std::uint64_t framesLater;
};

class WaitRuleTest : public FrameSchedulerTest,
                     public testing::WithParamInterface<std::tuple<WaitKind, WaitRow>> {
protected:
    // Starts a wait that records the frame it ends in.
    void StartWait(WaitKind kind, float seconds) {
        // Here a timer's wait starts with this call, while a delay's starts when a value is sent
        // through the subscription the test has already made.
        if (kind == WaitKind::Timer) {
            keep.Own(scheduler.Timer(seconds).Subscribe([this](Unit) { endedAt = clock.Frame(); }));
        } else {
            source.Next(1);
        }
    }

    Subject<int> source;
    DisposalGroup keep;
    std::optional<std::uint64_t> endedAt;
};

TEST_P(WaitRuleTest, EndsInTheFirstLaterFrameWhoseDurationsReachTheWait) {
    const WaitKind kind = std::get<0>(GetParam());
    const WaitRow row = std::get<1>(GetParam());
    // The delay has to be listening before StartWait sends its value, because a subject does not
    // replay earlier values to new subscribers.
    if (kind == WaitKind::Delay)
        keep.Own(source.AsStream().Delay(row.seconds, scheduler).Subscribe([this](int) {
            endedAt = clock.Frame();
        }));
    Frames(5, row.frameSeconds);

    std::uint64_t startFrame = clock.Frame();
    if (row.startInsideTick) {
        // The handler needs the subscription that Subscribe has yet to return, so both share it
        // through a pointer. The wait begins inside the next tick, which also resets startFrame,
        // and disposing keeps a later tick from starting another.
        auto starter = std::make_shared<Subscription>();
        *starter = scheduler.EveryFrame().Subscribe([&, starter](Unit) {
            startFrame = clock.Frame();
            StartWait(kind, row.seconds);
            starter->Dispose();
        });
        Frame(row.frameSeconds);
    } else {
        StartWait(kind, row.seconds);
    }
    // The cap turns a wait that never ends into a failed assertion instead of an endless loop; the
    // longest row needs 120 frames.
    for (int i = 0; i < 1000 && !endedAt; ++i) Frame(row.frameSeconds);

    ASSERT_TRUE(endedAt.has_value());
    EXPECT_EQ(*endedAt - startFrame, row.framesLater);
}

// With 1/60 s frames, 0.05 s is three frames and 0.25 s is fifteen, while 0.01 s is shorter than
// one frame and still takes one. With 0.4 s frames a 1 s wait sums to 0.4, 0.8 and then 1.2, so it
// ends in the third.
const WaitRow waitRows[] = {
    {"Zero", 0.0f, Frame60, false, 1},
    {"Centisecond", 0.01f, Frame60, false, 1},
    {"FiftyMilliseconds", 0.05f, Frame60, false, 3},
    {"Quarter", 0.25f, Frame60, false, 15},
    {"OneAndAHalf", 1.5f, Frame60, false, 90},
    {"Two", 2.0f, Frame60, false, 120},
    {"OneOverLongFrames", 1.0f, 0.4f, false, 3},
    {"ZeroInsideTick", 0.0f, Frame60, true, 1},
    {"CentisecondInsideTick", 0.01f, Frame60, true, 1},
    {"TwoInsideTick", 2.0f, Frame60, true, 120},
    {"OneOverLongFramesInsideTick", 1.0f, 0.4f, true, 3},
};

INSTANTIATE_TEST_SUITE_P(TimersAndDelays, WaitRuleTest,
                         testing::Combine(testing::Values(WaitKind::Timer, WaitKind::Delay),
                                          testing::ValuesIn(waitRows)),
                         [](const testing::TestParamInfo<WaitRuleTest::ParamType>& info) {
                             // Test names join kind and row, as in TimerZero or
                             // DelayTwoInsideTick. GoogleTest requires them to be unique, so two
                             // rows must not share a name.
                             return std::string(std::get<0>(info.param) == WaitKind::Timer
                                                    ? "Timer"
                                                    : "Delay") +
                                    std::get<1>(info.param).name;
                         });

// 2 s is 120 frames and 0.3 s is 18, so the ends fall at 120, 120 + 18 = 138 and 138 + 120 = 258.
// A nested timer that counted the frame it was started in would end one frame early.
TEST_F(FrameSchedulerTest, ChainedTimersCountEachWaitFromTheFrameItBegan) {
    std::vector<std::uint64_t> ends;
    DisposalGroup group;
    group.Own(scheduler.Timer(2.0f).Subscribe([&](Unit) {
        ends.push_back(clock.Frame());
        group.Own(scheduler.Timer(0.3f).Subscribe([&](Unit) {
            ends.push_back(clock.Frame());
            group.Own(
                scheduler.Timer(2.0f).Subscribe([&](Unit) { ends.push_back(clock.Frame()); }));
        }));
    }));

    Frames(300);

    EXPECT_EQ(ends, (std::vector<std::uint64_t>{120, 138, 258}));
}

TEST_F(FrameSchedulerTest, EveryFrameTicksFromTheNextTickUntilUnsubscribed) {
    int ticks = 0;
    const Subscription subscription = scheduler.EveryFrame().Subscribe([&](Unit) { ++ticks; });
    EXPECT_EQ(ticks, 0);

    Frames(3);
    subscription.Dispose();
    Frames(3);

    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(scheduler.Count(), 0u);
}

TEST_F(FrameSchedulerTest, WhatIsAddedDuringATickFirstRunsInTheNextTick) {
    DisposalGroup group;
    group.Own(scheduler.EveryFrame().Subscribe([&](Unit) {
        log.push_back("outer");
        // The size is 1 only in the first frame, so a single inner subscriber is added. It misses
        // the tick it was added in and from then on runs after outer.
        if (log.size() == 1) group.Own(scheduler.EveryFrame().Subscribe(Record("inner")));
    }));

    Frame();
    EXPECT_EQ(log, (Log{"outer"}));
    Frame();
    EXPECT_EQ(log, (Log{"outer", "outer", "inner"}));
}

TEST_F(FrameSchedulerTest, ATickRunsPerFrameSubscribersThenDueWaitsInTheOrderTheyWereScheduled) {
    Subject<int> source;
    DisposalGroup group;
    // All three are due in the third frame.
    group.Own(scheduler.Timer(0.05f).Subscribe(Record("timer 0.05")));
    // Two frames sum to about 0.0333 s, just short of 0.034, so this too waits for the third. The
    // log follows scheduling order and not length: 0.05 comes before 0.034 and 0.04.
    group.Own(source.AsStream().Delay(0.034f, scheduler).Subscribe(Record("delayed")));
    source.Next(1);
    group.Own(scheduler.Timer(0.04f).Subscribe(Record("timer 0.04")));
    Frames(2);
    // Added last yet logged first, since per-frame subscribers run ahead of due waits. Two frames
    // have already passed, so it logs only once.
    group.Own(scheduler.EveryFrame().Subscribe(Record("every frame")));

    Frame();

    EXPECT_EQ(log, (Log{"every frame", "timer 0.05", "delayed", "timer 0.04"}));
}

TEST_F(FrameSchedulerTest, ATimerFiresOnceThenCompletes) {
    const Subscription timer =
        scheduler.Timer(0.05f).Subscribe(Record("fired"), [&] { log.push_back("completed"); });

    Frames(10);

    EXPECT_EQ(log, (Log{"fired", "completed"}));
    EXPECT_FALSE(timer.Active());
    EXPECT_EQ(scheduler.Count(), 0u);
}

// The handler disposes the timer before its completion is due, and the completion is then dropped.
TEST_F(FrameSchedulerTest, ATimerWhoseHandlerEndsItsSubscriptionDoesNotComplete) {
    auto timer = std::make_shared<Subscription>();
    *timer = scheduler.Timer(0.0f).Subscribe(
        [this, timer](Unit) {
            log.push_back("fired");
            timer->Dispose();
        },
        [&] { log.push_back("completed"); });

    Frames(3);

    EXPECT_EQ(log, (Log{"fired"}));
}

TEST_F(FrameSchedulerTest, ATimerEndedBeforeItFiresNeverFires) {
    struct Row {
        const char* how;
        std::function<void(const Subscription& timer, DisposalGroup& group)> end;
    };
    const std::vector<Row> rows = {
        {"disposed", [](const Subscription& timer, DisposalGroup&) { timer.Dispose(); }},
        {"by its disposal group",
         [](const Subscription&, DisposalGroup& group) { group.Dispose(); }},
        {"by a clear", [this](const Subscription&, DisposalGroup&) { scheduler.Clear(); }},
    };
    for (const Row& row : rows) {
        log.clear();
        DisposalGroup group;
        const Subscription timer =
            scheduler.Timer(0.05f).Subscribe(Record("fired"), [&] { log.push_back("completed"); });
        group.Own(timer);
        row.end(timer, group);
        Frames(10);
        EXPECT_TRUE(log.empty()) << row.how;
        EXPECT_FALSE(timer.Active()) << row.how;
    }
}

// Both timers are due in the third frame, so the second is ended after the tick that would fire it
// has begun. The tick has to notice this before calling its handler.
TEST_F(FrameSchedulerTest, ATimerDisposedByAnEarlierOneDueInTheSameFrameNeverFires) {
    Subscription second;
    DisposalGroup group;
    group.Own(scheduler.Timer(0.05f).Subscribe([&](Unit) { second.Dispose(); }));
    second = scheduler.Timer(0.05f).Subscribe(Record("second fired"));

    Frames(5);

    EXPECT_TRUE(log.empty());
}

// The replayed 0 and the 1 are sent in frame 0 and arrive in frame 3; the 2 and the end are sent
// in frame 1 and arrive in frame 4. The completion, logged as -1, is delayed like the values, so
// it cannot overtake the 2.
TEST_F(FrameSchedulerTest, DelayedValuesArriveInOrderThenTheCompletion) {
    ObservableValue<int> value(0);
    std::vector<std::pair<int, std::uint64_t>> arrivals;
    const Subscription subscription =
        value.AsStream()
            .Delay(0.05f, scheduler)
            .Subscribe([&](int v) { arrivals.emplace_back(v, clock.Frame()); },
                       [&] { arrivals.emplace_back(-1, clock.Frame()); });
    value.Set(1);
    Frame();
    value.Set(2);
    value.End();

    Frames(10);

    EXPECT_EQ(arrivals,
              (std::vector<std::pair<int, std::uint64_t>>{{0, 3}, {1, 3}, {2, 4}, {-1, 4}}));
    EXPECT_FALSE(subscription.Active());
}

TEST_F(FrameSchedulerTest, EndingADelayedSubscriptionDropsItsPendingValues) {
    ObservableValue<int> value(0);
    std::vector<int> arrivals;
    const Subscription subscription =
        value.AsStream().Delay(1.5f, scheduler).Subscribe([&](int v) { arrivals.push_back(v); });
    value.Set(1);
    // A delay of 1.5 s is 90 frames, so this stops one frame before the first values are due.
    Frames(89);

    subscription.Dispose();
    value.Set(2);
    Frames(200);

    EXPECT_TRUE(arrivals.empty());
    EXPECT_EQ(scheduler.Count(), 0u);
}

TEST_F(FrameSchedulerTest, ClearEndsEverythingWithoutRunningItAgain) {
    Subject<int> source;
    const std::vector<Subscription> subscriptions = {
        scheduler.EveryFrame().Subscribe(Record("frame"), [&] { log.push_back("completed"); }),
        scheduler.Timer(0.05f).Subscribe(Record("timer"), [&] { log.push_back("completed"); }),
        source.AsStream().Delay(0.05f, scheduler).Subscribe(Record("delayed")),
    };
    source.Next(1);
    EXPECT_EQ(scheduler.Count(), 3u);

    scheduler.Clear();
    Frames(10);

    EXPECT_TRUE(log.empty());
    EXPECT_EQ(scheduler.Count(), 0u);
    EXPECT_FALSE(subscriptions[0].Active());
    EXPECT_FALSE(subscriptions[1].Active());
}

TEST_F(FrameSchedulerTest, ClearDuringATickStopsTheRestOfItSafely) {
    const std::string name = "a name long enough to live on the heap";
    DisposalGroup group;
    group.Own(scheduler.EveryFrame().Subscribe([&, name](Unit) {
        scheduler.Clear();
        // The handler's own captures must survive the clear it made.
        log.push_back(name);
    }));
    group.Own(scheduler.EveryFrame().Subscribe(Record("second")));
    group.Own(scheduler.Timer(0.0f).Subscribe(Record("timer")));

    Frames(3);

    EXPECT_EQ(log, (Log{name}));
    EXPECT_EQ(scheduler.Count(), 0u);
}

TEST_F(FrameSchedulerTest, ClearAndDisposeReleaseWhatHandlersCaptured) {
    int live = 0;
    Subject<int> source;
    {
        const Counted counted(live);
        // The returned subscriptions are dropped here, which does not end them. Outside the group,
        // the captured copies are one for the frame handler, two for the timer and one for the
        // delay.
        scheduler.EveryFrame().Subscribe([counted](Unit) {});
        scheduler.Timer(1.0f).Subscribe([counted](Unit) {}, [counted] {});
        source.AsStream().Delay(1.0f, scheduler).Subscribe([counted](int) {});
        source.Next(1);

        DisposalGroup group;
        group.Own(scheduler.EveryFrame().Subscribe([counted](Unit) {}));
        group.Own(scheduler.Timer(1.0f).Subscribe([counted](Unit) {}));
        group.Own(source.AsStream().Delay(1.0f, scheduler).Subscribe([counted](int) {}));
        source.Next(2);
        group.Own(scheduler.EveryFrame().Subscribe([&group, counted](Unit) { group.Dispose(); }));
        Frame();
    }
    // The block has ended, so counted itself is gone and 1 + 2 + 1 copies remain.
    EXPECT_EQ(live, 4) << "what the group ended inside a tick is released by the tick's end";

    scheduler.Clear();
    EXPECT_EQ(live, 1) << "only the delayed subscription, still listening to its source, is left";
}

TEST_F(FrameSchedulerTest, TickingWithNothingDueAllocatesNothing) {
    int ticks = 0;
    DisposalGroup group;
    for (int i = 0; i < 3; ++i)
        group.Own(scheduler.EveryFrame().Subscribe([&ticks](Unit) { ++ticks; }));
    group.Own(scheduler.Timer(100.0f).Subscribe({}));
    Subject<int> source;
    group.Own(source.AsStream().Delay(100.0f, scheduler).Subscribe({}));
    source.Next(1);
    // Set-up and one frame happen before counting starts, so the ticks come to 3 subscribers times
    // 61 frames. The 100 s waits are far from due.
    Frame();

    const HeapCounter heap;
    Frames(60);

    EXPECT_EQ(heap.Allocations(), 0u);
    EXPECT_EQ(ticks, 3 * 61);
}

TEST_F(FrameSchedulerTest, MisuseIsReported) {
    Subject<int> source;
    // Both must throw as the stream is being made, before anyone subscribes. NaN gets its own case
    // because a plain test for less than zero is false for it.
    for (float seconds : {-1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        EXPECT_THROW(scheduler.Timer(seconds), Misuse) << seconds;
        EXPECT_THROW(source.AsStream().Delay(seconds, scheduler), Misuse) << seconds;
    }

    // The nested Tick throws through the handler and out of Frame. The subscription has to go
    // before the next frame, or it would throw again.
    const Subscription nested = scheduler.EveryFrame().Subscribe([&](Unit) { scheduler.Tick(); });
    EXPECT_THROW(Frame(), Misuse);
    nested.Dispose();

    int fired = 0;
    scheduler.Timer(0.0f).Subscribe([&](Unit) { ++fired; });
    Frame();
    EXPECT_EQ(fired, 1) << "the scheduler still ticks after the misuse";
}

TEST_F(FrameSchedulerTest, StreamsAndSubscriptionsMayOutliveTheScheduler) {
    auto owned = std::make_unique<FrameScheduler>(clock);
    const Stream<Unit> timer = owned->Timer(1.0f);
    Subject<int> source;
    const Subscription delayed = source.AsStream().Delay(0.0f, *owned).Subscribe(Record("delayed"));
    const Subscription pending = timer.Subscribe(Record("timer"));
    // The stream and both subscriptions now outlive their scheduler. Sending a value, subscribing
    // and disposing must still work without delivering anything, and a new subscription comes back
    // already ended.
    owned.reset();

    source.Next(1);
    const Subscription late = timer.Subscribe(Record("late"));
    pending.Dispose();
    delayed.Dispose();

    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(late.Active());
}

}  // namespace
}  // namespace engine
