/*
 * Pins down how an EventBus delivers records: a type is declared first, handlers subscribe to it,
 * and Fire runs them in subscription order before it returns. The fixture's handlers append to one
 * log, so an expected log is the exact interleaving of handlers, nested fires and the monitor. The
 * harder cases change the bus from inside a running handler or monitor, whose stored callable must
 * survive until it returns.
 */
#include "engine/events/EventBus.h"

#include <string>
#include <typeindex>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/HeapCounter.h"

// The records sit in a named namespace, as the game's do, so that messages name them plainly.
namespace engine::event_records {
struct SignalUndo {};
struct SignalPlaced {
    int part = 0;
};
struct SignalNeverDeclared {};
}  // namespace engine::event_records

namespace engine {
namespace {

using namespace event_records;
using testing_support::HeapCounter;
using Log = std::vector<std::string>;

class EventBusTest : public testing::Test {
protected:
    // Subscribe and Fire reject undeclared types, so both records are declared before a test body
    // runs.
    EventBusTest() {
        bus.Declare<SignalUndo>();
        bus.Declare<SignalPlaced>();
    }
    // name is copied into the handler because the handler outlives this call. With part 3,
    // Record("a") logs "a:3".
    auto Record(std::string name) {
        return [this, name](const SignalPlaced& placed) {
            log.push_back(name + ":" + std::to_string(placed.part));
        };
    }

    EventBus bus;
    Log log;
};

TEST_F(EventBusTest, EveryHandlerRunsInsideFireInSubscriptionOrder) {
    bus.Subscribe<SignalPlaced>(Record("a"));
    bus.Subscribe<SignalPlaced>(Record("b"));
    bus.Subscribe<SignalUndo>([this] { log.push_back("undo"); });

    bus.Fire(SignalPlaced{3});

    EXPECT_EQ(log, (Log{"a:3", "b:3"}));
}

TEST_F(EventBusTest, AFireWithNoHandlerDoesNothing) {
    EXPECT_NO_THROW(bus.Fire(SignalUndo{}));
}

TEST_F(EventBusTest, ANestedFireFinishesBeforeTheOuterHandlerGoesOn) {
    bus.Subscribe<SignalPlaced>([this](const SignalPlaced& placed) {
        log.push_back("a:" + std::to_string(placed.part));
        bus.Fire(SignalUndo{});
        log.push_back("a:after");
    });
    bus.Subscribe<SignalPlaced>(Record("b"));
    bus.Subscribe<SignalUndo>([this] { log.push_back("undo"); });

    bus.Fire(SignalPlaced{1});

    EXPECT_EQ(log, (Log{"a:1", "undo", "a:after", "b:1"}));
}

// The first fire leaves 66 handlers: this one, 64 silent ones and a late one, and none of the new
// ones has run. The second fire runs that late handler; the one added during it would wait for a
// third fire, so "late:2" appears once.
TEST_F(EventBusTest, AHandlerSubscribedDuringAFireFirstReceivesTheNextRecord) {
    bus.Subscribe<SignalPlaced>([this](const SignalPlaced& placed) {
        log.push_back("a:" + std::to_string(placed.part));
        // Enough new handlers to move the list while this one is still running.
        if (placed.part == 1)
            for (int i = 0; i < 64; ++i) bus.Subscribe<SignalPlaced>([](const SignalPlaced&) {});
        bus.Subscribe<SignalPlaced>(Record("late"));
        log.push_back("a:after");
    });

    bus.Fire(SignalPlaced{1});
    EXPECT_EQ(log, (Log{"a:1", "a:after"}));

    log.clear();
    bus.Fire(SignalPlaced{2});
    EXPECT_EQ(log, (Log{"a:2", "a:after", "late:2"}));
}

// The first handler changes its own parameter to 105 and the caller's record to 200. The second
// still logs 5, so neither change reaches it.
TEST_F(EventBusTest, EachHandlerReceivesItsOwnCopyOfTheRecord) {
    SignalPlaced record{5};
    bus.Subscribe<SignalPlaced>([&](SignalPlaced placed) {
        placed.part += 100;
        log.push_back("a:" + std::to_string(placed.part));
        record.part = 200;
    });
    bus.Subscribe<SignalPlaced>(Record("b"));

    bus.Fire(record);

    EXPECT_EQ(log, (Log{"a:105", "b:5"}));
}

TEST_F(EventBusTest, UndeclaredTypesAreReportedByName) {
    const std::string expected =
        "SignalNeverDeclared is not declared on the event bus; declare it in the installer that "
        "installs the bus";
    // Turns a missing throw into text that cannot match, so a failure shows what was reported
    // instead.
    const auto message = [](auto operation) -> std::string {
        try {
            operation();
        } catch (const Misuse& misuse) {
            return misuse.what();
        }
        return "no misuse reported";
    };

    EXPECT_EQ(message([&] { bus.Subscribe<SignalNeverDeclared>([] {}); }), expected);
    EXPECT_EQ(message([&] { bus.Fire(SignalNeverDeclared{}); }), expected);
    EXPECT_THROW(bus.Declare<SignalUndo>(), Misuse) << "declaring twice";
}

TEST_F(EventBusTest, DeclaredKeepsTheOrderOfDeclaration) {
    struct SignalThird {};
    bus.Declare<SignalThird>();

    EXPECT_EQ(bus.Declared(), (std::vector<std::type_index>{
                                  typeid(SignalUndo), typeid(SignalPlaced), typeid(SignalThird)}));
}

// The record arrives as an untyped pointer, so it may be cast only after the type matches.
// SignalUndo has no handler here, yet the monitor logs it twice: once nested inside the placed
// handler and once on its own.
TEST_F(EventBusTest, TheMonitorSeesEveryFireBeforeItsHandlers) {
    bus.SetMonitor([this](std::type_index type, const void* record) {
        if (type == typeid(SignalPlaced))
            log.push_back("monitor placed:" +
                          std::to_string(static_cast<const SignalPlaced*>(record)->part));
        else
            log.push_back(std::string("monitor ") + (type == typeid(SignalUndo) ? "undo" : "?"));
    });
    bus.Subscribe<SignalPlaced>([this](const SignalPlaced& placed) {
        log.push_back("a:" + std::to_string(placed.part));
        bus.Fire(SignalUndo{});
    });

    bus.Fire(SignalPlaced{4});
    bus.Fire(SignalUndo{});

    EXPECT_EQ(log, (Log{"monitor placed:4", "a:4", "monitor undo", "monitor undo"}));
}

TEST_F(EventBusTest, AMonitorMayReplaceItselfWhileItRuns) {
    const std::string name = "a monitor name long enough to live on the heap";
    bus.SetMonitor([this, name](std::type_index, const void*) {
        // Replacing the monitor must not destroy the closure that is still running, since name is
        // read from it afterwards. A string held on the heap makes a read after destruction easier
        // to notice.
        bus.SetMonitor([this](std::type_index, const void*) { log.push_back("second"); });
        log.push_back(name);
    });

    bus.Fire(SignalUndo{});
    bus.Fire(SignalUndo{});

    EXPECT_EQ(log, (Log{name, "second"}));
}

// Each round counts 3 placed handlers, 1 undo handler and 2 monitor calls, so 10 rounds give 60.
TEST_F(EventBusTest, FiringAllocatesNothing) {
    int heard = 0;
    for (int i = 0; i < 3; ++i) bus.Subscribe<SignalPlaced>([&heard](SignalPlaced) { ++heard; });
    bus.Subscribe<SignalUndo>([&heard] { ++heard; });
    bus.SetMonitor([&heard](std::type_index, const void*) { ++heard; });

    const HeapCounter heap;
    for (int i = 0; i < 10; ++i) {
        bus.Fire(SignalPlaced{i});
        bus.Fire(SignalUndo{});
    }

    EXPECT_EQ(heap.Allocations(), 0u);
    EXPECT_EQ(heard, 10 * (3 + 1 + 2));
}

}  // namespace
}  // namespace engine
