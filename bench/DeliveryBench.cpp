// What a delivery costs: an event fired on the bus and an observable value set, each with ten
// subscribers, beside the floor of a plain loop calling ten such handlers.

#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include "engine/events/EventBus.h"
#include "engine/reactive/ObservableValue.h"

namespace {

constexpr int Subscribers = 10;

struct Signal {
    int value = 0;
};

// What each handler does: enough that the call cannot be dropped.
struct Tally {
    void Add(int value) { benchmark::DoNotOptimize(sum += value); }
    long sum = 0;
};

void PlainLoop(benchmark::State& state) {
    Tally tally;
    std::vector<std::function<void(const Signal&)>> handlers;
    for (int i = 0; i < Subscribers; ++i)
        handlers.emplace_back([&tally](const Signal& signal) { tally.Add(signal.value); });
    Signal signal{1};
    for (auto _ : state) {
        benchmark::DoNotOptimize(signal);
        for (const auto& handler : handlers) handler(signal);
    }
}
BENCHMARK(PlainLoop);

void EventBusFire(benchmark::State& state) {
    Tally tally;
    engine::EventBus bus;
    bus.Declare<Signal>();
    for (int i = 0; i < Subscribers; ++i)
        bus.Subscribe<Signal>([&tally](const Signal& signal) { tally.Add(signal.value); });
    Signal signal{1};
    for (auto _ : state) {
        benchmark::DoNotOptimize(signal);
        bus.Fire(signal);
    }
}
BENCHMARK(EventBusFire);

void ObservableValueSet(benchmark::State& state) {
    Tally tally;
    engine::ObservableValue<int> value(0);
    std::vector<engine::Subscription> subscriptions;
    for (int i = 0; i < Subscribers; ++i)
        subscriptions.push_back(
            value.AsStream().Subscribe([&tally](const int& current) { tally.Add(current); }));
    int next = 0;
    for (auto _ : state) value.Set(++next);  // a new value each time, so each set notifies
}
BENCHMARK(ObservableValueSet);

}  // namespace
