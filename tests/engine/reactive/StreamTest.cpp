/*
 * Subscribes recording handlers to streams, pushes values through the source and compares the
 * record with the exact expected sequence. Two kinds of source stand behind most of the streams:
 * an ObservableValue, which hands its current value to a new subscriber at once, and a Subject,
 * which passes on just what comes after the subscription. Operators sit between source and
 * handler, so the tests also follow completion, disposal and empty functions through them.
 */
#include "engine/reactive/Stream.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/reactive/ObservableValue.h"
#include "engine/reactive/Subject.h"
#include "tests/engine/reactive/Counted.h"

namespace engine {
namespace {

using testing_support::Counted;
using Log = std::vector<std::string>;

enum class Phase { None, Knitting, Sewing };

TEST(StreamOperatorsTest, FilterAppliesToTheReplayedValueToo) {
    ObservableValue<Phase> phase(Phase::None);
    std::vector<Phase> seen;
    phase.AsStream().Filter([](Phase p) { return p != Phase::None; }).Subscribe([&](Phase p) {
        seen.push_back(p);
    });
    EXPECT_TRUE(seen.empty()) << "the replayed None must be filtered out";

    phase.Set(Phase::Sewing);
    // A later None is dropped just like the replayed one, leaving two entries from three calls.
    phase.Set(Phase::None);
    phase.Set(Phase::Knitting);

    EXPECT_EQ(seen, (std::vector<Phase>{Phase::Sewing, Phase::Knitting}));
}

TEST(StreamOperatorsTest, MapAndFilterChainAndMayChangeTheType) {
    ObservableValue<int> count(1);
    Log seen;
    // The replayed 1 becomes 10, which is not above 10 and stops there; 2 becomes 20 and then
    // "#20".
    count.AsStream()
        .Map([](int n) { return n * 10; })
        .Filter([](int n) { return n > 10; })
        .Map([](int n) { return "#" + std::to_string(n); })
        .Subscribe([&](const std::string& text) { seen.push_back(text); });

    count.Set(2);
    count.Set(3);

    EXPECT_EQ(seen, (Log{"#20", "#30"}));
}

TEST(StreamOperatorsTest, EachSubscriptionRunsTheOperatorsOfItsOwn) {
    Subject<int> source;
    int mapped = 0;
    const Stream<int> doubled = source.AsStream().Map([&](int n) {
        ++mapped;
        return n * 2;
    });
    std::vector<int> first;
    std::vector<int> second;
    const Subscription a = doubled.Subscribe([&](int n) { first.push_back(n); });
    // The returned handle is dropped, yet the handler still hears both values: losing a
    // Subscription does not end it.
    doubled.Subscribe([&](int n) { second.push_back(n); });

    source.Next(1);
    a.Dispose();
    source.Next(2);

    EXPECT_EQ(first, (std::vector<int>{2}));
    EXPECT_EQ(second, (std::vector<int>{2, 4}));
    // The first value is mapped once per subscriber, the second once for the one that is left: 2 +
    // 1.
    EXPECT_EQ(mapped, 3);
}

TEST(StreamOperatorsTest, CompletionPassesThroughOperators) {
    ObservableValue<int> value(0);
    Log log;
    // The filter lets no value through, so the log can hold nothing but the completion.
    value.AsStream()
        .Filter([](int) { return false; })
        .Map([](int n) { return n; })
        .Subscribe({}, [&] { log.push_back("completed"); });

    value.End();

    EXPECT_EQ(log, (Log{"completed"}));
}

TEST(StreamOperatorsTest, EndingAnOperatorSubscriptionReleasesTheSourceSide) {
    Subject<int> source;
    int live = 0;
    {
        // This local is a live copy too, so the block must close before the count can fall to 0.
        const Counted counted(live);
        const Subscription subscription = source.AsStream()
                                              .Filter([](int) { return true; })
                                              .Map([](int n) { return n; })
                                              .Subscribe([counted](int) {});
        subscription.Dispose();
    }
    // The source is still alive here, so a handler left in its list would keep the count above 0.
    EXPECT_EQ(live, 0);
}

TEST(StreamTest, ASourceAlwaysReceivesCallableHandlers) {
    int subscribed = 0;
    // Both handlers are called without a test for empty, although the subscriber below passes an
    // empty one and leaves the other out.
    const Stream<int> source([&](Stream<int>::Next onNext, Stream<int>::Completed onCompleted) {
        ++subscribed;
        onNext(1);
        onCompleted();
        return Subscription::Make();
    });

    const Subscription subscription = source.Subscribe({});

    EXPECT_EQ(subscribed, 1);
    EXPECT_TRUE(subscription.Active());
}

TEST(StreamTest, ASourceWithoutASubscribeFunctionIsReported) {
    EXPECT_THROW(Stream<int>{Stream<int>::SubscribeFunction()}, Misuse);
    Subject<int> subject;
    // The empty predicate is reported when the operator is built, before anyone subscribes.
    EXPECT_THROW(subject.AsStream().Filter({}), Misuse);
}

class SubjectTest : public testing::Test {
protected:
    // The name is captured by value because the handler outlives this call.
    auto Record(std::string name) {
        return [this, name](int value) { log.push_back(name + ":" + std::to_string(value)); };
    }

    Subject<int> subject;
    Log log;
};

TEST_F(SubjectTest, BroadcastsWithoutReplayInSubscriptionOrder) {
    // Nobody is subscribed yet, so this value is lost and must not show up in the log.
    subject.Next(1);
    subject.AsStream().Subscribe(Record("a"));
    subject.AsStream().Subscribe(Record("b"));

    subject.Next(2);

    EXPECT_EQ(log, (Log{"a:2", "b:2"}));
}

TEST_F(SubjectTest, ANestedNextFinishesFirstAndTheOuterOneCarriesOn) {
    subject.AsStream().Subscribe([&](int v) {
        log.push_back("a:" + std::to_string(v));
        // The inner call delivers 2 to both subscribers before the outer one reaches "b", so "b"
        // hears 2 before 1.
        if (v == 1) subject.Next(2);
    });
    subject.AsStream().Subscribe(Record("b"));

    subject.Next(1);

    EXPECT_EQ(log, (Log{"a:1", "a:2", "b:2", "b:1"}));
}

TEST_F(SubjectTest, ASubscriberAddedDuringANextFirstHearsTheFollowingOne) {
    subject.AsStream().Subscribe([&](int v) {
        // The test for 1 keeps the second value from adding another "late" subscriber.
        if (v == 1) subject.AsStream().Subscribe(Record("late"));
    });

    subject.Next(1);
    EXPECT_TRUE(log.empty());
    subject.Next(2);
    EXPECT_EQ(log, (Log{"late:2"}));
}

TEST_F(SubjectTest, EndCompletesSubscribersAndLaterOnesAtOnce) {
    subject.AsStream().Subscribe(Record("a"), [&] { log.push_back("a:completed"); });

    subject.End();
    // A value after the end is dropped: "a" logs no 3.
    subject.Next(3);
    subject.AsStream().Subscribe(Record("late"), [&] { log.push_back("late:completed"); });

    EXPECT_EQ(log, (Log{"a:completed", "late:completed"}));
    EXPECT_TRUE(subject.Ended());
}

}  // namespace
}  // namespace engine
