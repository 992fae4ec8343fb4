/*
 * Checks a value holder that gives subscribers its current value on subscribing and then each
 * change. The tests set, end, move or destroy the value, often from inside a handler, and compare
 * a log of deliveries with the exact order expected. Since subscribing already logs a replay,
 * tests that study later deliveries clear the log first. A subscription whose handle is dropped
 * stays alive until the value ends or goes away.
 */
#include "engine/reactive/ObservableValue.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/engine/reactive/Counted.h"
#include "tests/support/HeapCounter.h"

namespace engine {
namespace {

using testing_support::Counted;
using testing_support::HeapCounter;
using Log = std::vector<std::string>;

// Subscribers that write "name:value" into one shared log, to show who saw what, in which order.
class ObservableValueTest : public testing::Test {
protected:
    auto Record(std::string name) {
        return [this, name](int value) { log.push_back(name + ":" + std::to_string(value)); };
    }
    auto RecordCompletion(std::string name) {
        return [this, name] { log.push_back(name + ":completed"); };
    }

    ObservableValue<int> value{0};
    Log log;
};

TEST_F(ObservableValueTest, SubscribingDeliversTheCurrentValueInsideTheCall) {
    value.Set(4);
    value.AsStream().Subscribe(Record("a"));
    EXPECT_EQ(log, (Log{"a:4"}));
}

TEST_F(ObservableValueTest, OnlyChangesAreDelivered) {
    struct Row {
        std::vector<int> sets;
        Log expected;
    };
    // Each row starts at 0, so a:0 is the replay. Setting 1, 1, 1 adds one delivery, and 1, 2, 2,
    // 1 adds three: a new value is compared with the current one, not with earlier ones.
    const std::vector<Row> rows = {
        {{0}, {"a:0"}},
        {{1, 1, 1}, {"a:0", "a:1"}},
        {{1, 2, 2, 1}, {"a:0", "a:1", "a:2", "a:1"}},
        {{0, 3, 0}, {"a:0", "a:3", "a:0"}},
    };
    for (const Row& row : rows) {
        ObservableValue<int> fresh(0);
        log.clear();
        fresh.AsStream().Subscribe(Record("a"));
        for (int set : row.sets) fresh.Set(set);
        EXPECT_EQ(log, row.expected) << "after " << row.sets.size() << " sets";
    }
}

TEST_F(ObservableValueTest, EnumerationsAndStringsCompareByValue) {
    enum class Phase { None, Knitting, Sewing };
    ObservableValue<Phase> phase(Phase::None);
    ObservableValue<std::string> label("one");
    int phaseDeliveries = 0;
    int labelDeliveries = 0;
    phase.AsStream().Subscribe([&](Phase) { ++phaseDeliveries; });
    label.AsStream().Subscribe([&](const std::string&) { ++labelDeliveries; });

    phase.Set(Phase::Knitting);
    phase.Set(Phase::Knitting);
    // Built at run time so that the equal text sits in another string. The two label deliveries
    // are the replay and the change to two.
    label.Set(std::string("o") + "ne");
    label.Set("two");

    EXPECT_EQ(phaseDeliveries, 2);
    EXPECT_EQ(labelDeliveries, 2);
    EXPECT_EQ(phase.Value(), Phase::Knitting);
}

TEST_F(ObservableValueTest, SetDeliversToEverySubscriberInSubscriptionOrderBeforeReturning) {
    for (const char* name : {"a", "b", "c"}) value.AsStream().Subscribe(Record(name));
    log.clear();
    value.Set(1);
    EXPECT_EQ(log, (Log{"a:1", "b:1", "c:1"}));
}

// Setting other to 20 runs its subscriber to the end before that Set returns, which puts other:20
// between a:2 and a:done. Only then does b hear 2.
TEST_F(ObservableValueTest, ASubscriberRunsWhatItStartsToItsEndBeforeTheNextOneIsCalled) {
    ObservableValue<int> other(0);
    value.AsStream().Subscribe([&](int v) {
        log.push_back("a:" + std::to_string(v));
        other.Set(v * 10);
        log.push_back("a:done");
    });
    value.AsStream().Subscribe(Record("b"));
    other.AsStream().Subscribe(Record("other"));
    log.clear();

    value.Set(2);

    EXPECT_EQ(log, (Log{"a:2", "other:20", "a:done", "b:2"}));
}

// While 1 is being delivered, late gets 1 as its replay, so the running delivery must skip it or
// it would log late:1 twice. For 2 it comes after b, having subscribed later.
TEST_F(ObservableValueTest, ASubscriberAddedDuringADeliveryGetsItsReplayButNotThatDelivery) {
    value.AsStream().Subscribe([&](int v) {
        if (v == 1) value.AsStream().Subscribe(Record("late"));
    });
    value.AsStream().Subscribe(Record("b"));
    log.clear();

    value.Set(1);
    EXPECT_EQ(log, (Log{"late:1", "b:1"}));

    value.Set(2);
    EXPECT_EQ(log, (Log{"late:1", "b:1", "b:2", "late:2"}));
}

TEST_F(ObservableValueTest, ASubscriptionEndedDuringADeliveryReceivesNothingMore) {
    Subscription second;
    value.AsStream().Subscribe([&](int v) {
        log.push_back("a:" + std::to_string(v));
        second.Dispose();
    });
    second = value.AsStream().Subscribe(Record("b"));
    log.clear();

    value.Set(1);
    value.Set(2);

    EXPECT_EQ(log, (Log{"a:1", "a:2"}));
    EXPECT_FALSE(second.Active());
}

TEST_F(ObservableValueTest, ASubscriberMayEndItsOwnSubscriptionOrDestroyTheValueWhileItRuns) {
    auto owned = std::make_unique<ObservableValue<int>>(0);
    auto self = std::make_shared<Subscription>();
    const std::string name = "a fairly long name, so that it lives on the heap";
    *self = owned->AsStream().Subscribe([&, self, name](int v) {
        // The replay of 0 arrives before Subscribe has returned, when self is still empty, so the
        // handler waits for the real change.
        if (v == 0) return;
        self->Dispose();
        owned.reset();
        // Its own captures must still be alive here.
        log.push_back(name);
    });
    owned->AsStream().Subscribe(Record("b"));
    log.clear();

    owned->Set(1);

    EXPECT_EQ(log, (Log{name})) << "the value was destroyed, so b hears nothing";
}

// The inner Set delivers 2 to a, b and c first. When the outer delivery of 1 resumes it must stop,
// or b and c would end on the stale 1. A Subject differs here and carries on with its older value.
TEST_F(ObservableValueTest, ASetDuringADeliveryLeavesEverySubscriberOnTheNewestValue) {
    value.AsStream().Subscribe([&](int v) {
        log.push_back("a:" + std::to_string(v));
        if (v == 1) value.Set(2);
    });
    value.AsStream().Subscribe(Record("b"));
    value.AsStream().Subscribe(Record("c"));
    log.clear();

    value.Set(1);

    EXPECT_EQ(log, (Log{"a:1", "a:2", "b:2", "c:2"})) << "b and c must not receive 1 after 2";
    EXPECT_EQ(value.Value(), 2);
}

// After End a Set changes nothing, so Value stays 0, and a second End completes nobody again. A
// late subscriber gets its completion but no replay.
TEST_F(ObservableValueTest, EndCompletesEverySubscriberAndLaterCallsDeliverNothing) {
    Subscription a = value.AsStream().Subscribe(Record("a"), RecordCompletion("a"));
    value.AsStream().Subscribe(Record("b"), RecordCompletion("b"));
    log.clear();

    value.End();
    value.Set(5);
    value.End();
    value.AsStream().Subscribe(Record("late"), RecordCompletion("late"));

    EXPECT_EQ(log, (Log{"a:completed", "b:completed", "late:completed"}));
    EXPECT_TRUE(value.Ended());
    EXPECT_FALSE(a.Active());
    EXPECT_EQ(value.Value(), 0);
}

// Here a hears 1 and ends the value, which completes a and then b. The interrupted delivery must
// not go on to give b the 1.
TEST_F(ObservableValueTest, EndDuringADeliveryStopsItAndCompletesEachSubscriberOnce) {
    value.AsStream().Subscribe(
        [&](int v) {
            log.push_back("a:" + std::to_string(v));
            if (v == 1) value.End();
        },
        RecordCompletion("a"));
    value.AsStream().Subscribe(Record("b"), RecordCompletion("b"));
    log.clear();

    value.Set(1);

    EXPECT_EQ(log, (Log{"a:1", "a:completed", "b:completed"}));
}

TEST_F(ObservableValueTest, EndingReleasesWhatHandlersCaptured) {
    int live = 0;
    const Counted counted(live);
    {
        ObservableValue<int> disposed(0);
        disposed.AsStream().Subscribe([counted](int) {}).Dispose();
        EXPECT_EQ(live, 1) << "Dispose";

        disposed.AsStream().Subscribe([counted](int) {});
        disposed.End();
        EXPECT_EQ(live, 1) << "End";

        // The two captures below, one in a handler and one in a filter, are still held until the
        // block ends, leaving only counted itself.
        ObservableValue<int> destroyed(0);
        destroyed.AsStream().Subscribe([counted](int) {});
        destroyed.AsStream().Filter([counted](int) { return true; }).Subscribe({});
    }
    EXPECT_EQ(live, 1) << "destroying the value";
}

TEST_F(ObservableValueTest, StreamsAndSubscriptionsMayOutliveTheirValue) {
    auto owned = std::make_unique<ObservableValue<int>>(3);
    const Stream<int> stream = owned->AsStream();
    const Subscription early = stream.Subscribe(Record("early"), RecordCompletion("early"));
    owned.reset();
    log.clear();

    const Subscription late = stream.Subscribe(Record("late"), RecordCompletion("late"));
    early.Dispose();

    EXPECT_TRUE(log.empty()) << "a value that is gone completes nobody and replays nothing";
    EXPECT_FALSE(early.Active());
    EXPECT_FALSE(late.Active());
}

TEST_F(ObservableValueTest, AMovedValueKeepsItsSubscribers) {
    value.AsStream().Subscribe(Record("a"));
    ObservableValue<int> moved = std::move(value);
    log.clear();

    moved.Set(7);

    EXPECT_EQ(log, (Log{"a:7"}));
    // The subscribers went with moved, so the old object has no state left to act on and must
    // report both calls.
    EXPECT_THROW(value.Set(1), Misuse);
    EXPECT_THROW(value.Value(), Misuse);
}

TEST_F(ObservableValueTest, DeliveringToExistingSubscribersAllocatesNothing) {
    int sum = 0;
    for (int i = 0; i < 4; ++i) value.AsStream().Subscribe([&sum](int v) { sum += v; });
    // This one subtracts, so a delivery after its Dispose would show in the sum. The other four
    // each add 1 to 10, which is 55; the replayed zeros add nothing.
    const Subscription ended = value.AsStream().Subscribe([&sum](int v) { sum -= v; });
    ended.Dispose();

    const HeapCounter heap;
    for (int i = 1; i <= 10; ++i) value.Set(i);

    EXPECT_EQ(heap.Allocations(), 0u);
    EXPECT_EQ(sum, 4 * 55);
}

}  // namespace
}  // namespace engine
