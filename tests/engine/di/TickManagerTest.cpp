/*
 * Checks that TickManager's stream reaches each live subscriber once per Tick, that a disposed
 * subscription hears nothing more, and that steady ticking makes no heap allocation. The first
 * test goes through a Container, which hands the subscriber the same manager that Ticks() returns;
 * the others use a bare TickManager.
 */
#include <gtest/gtest.h>

#include "engine/di/Container.h"
#include "engine/di/TickManager.h"
#include "engine/reactive/Unit.h"
#include "tests/support/HeapCounter.h"

namespace engine::di {
namespace {

// A container-made component that counts frames, as the game's per-frame observables do.
class FrameCounter {
public:
    using Dependencies = engine::di::Dependencies<TickManager>;
    explicit FrameCounter(TickManager& ticks)
        : _subscription(ticks.TickStream().Subscribe([this](const Unit&) { ++frames; })) {}
    ~FrameCounter() { _subscription.Dispose(); }
    int frames = 0;

private:
    // The handler captures this, so the subscription has to end with the object. Declared after
    // frames, it starts once the count is already zero.
    Subscription _subscription;
};

TEST(TickManager, TheInjectedManagerTicksOncePerTick) {
    Container container;
    container.BindClass<FrameCounter>();
    FrameCounter& counter = container.Resolve<FrameCounter>();
    for (int frame = 0; frame < 3; ++frame) container.Ticks().Tick();
    EXPECT_EQ(counter.frames, 3);
}

TEST(TickManager, AnEndedSubscriptionHearsNoMoreTicks) {
    TickManager ticks;
    int heard = 0;
    const Subscription subscription = ticks.TickStream().Subscribe([&](const Unit&) { ++heard; });
    ticks.Tick();
    subscription.Dispose();
    ticks.Tick();
    EXPECT_EQ(heard, 1);
}

TEST(TickManager, TickingExistingSubscribersAllocatesNothing) {
    TickManager ticks;
    int heard = 0;
    const Subscription first = ticks.TickStream().Subscribe([&](const Unit&) { ++heard; });
    const Subscription second = ticks.TickStream().Subscribe([&](const Unit&) { ++heard; });
    // This tick still counts in heard, so the total is 2 handlers × 11 ticks = 22.
    ticks.Tick();  // any first-use cost is paid here, not in steady play

    const testing_support::HeapCounter heap;
    for (int frame = 0; frame < 10; ++frame) ticks.Tick();
    EXPECT_EQ(heap.Allocations(), 0u);
    EXPECT_EQ(heard, 22);
}

}  // namespace
}  // namespace engine::di
