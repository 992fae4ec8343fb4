/*
 * Checks two groups of helpers without a running game: delayed calls, and the questions whether a
 * finger is over the interface. The delay tests step a clock and a DelayScheduler by hand and look
 * at the pending task between steps. The pointer test hands a fixed input frame and a stub for the
 * pointer targets to a scene through its services, then asks UIUtilities.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/InputSource.h"
#include "engine/scene/PointerTargets.h"
#include "engine/scene/Scene.h"
#include "engine/tasks/CancellationSource.h"
#include "engine/tasks/FireAndForget.h"
#include "engine/time/Clock.h"
#include "game/state/TaskExtensions.h"
#include "game/state/UIUtilities.h"

namespace knitting {
namespace {

class TaskExtensionsTest : public ::testing::Test {
protected:
    void Frame(float seconds) {
        // The scheduler was built on this clock, so the clock must move first; otherwise a delay
        // would be judged by the time of the step before.
        clock.Advance(seconds);
        delays.Advance();
    }
    engine::Clock clock;
    engine::DelayScheduler delays{clock};
};

TEST_F(TaskExtensionsTest, AReturnDelayReadsItsGetterWhenTheWaitEnds) {
    int value = 1;
    auto pending = TaskExtensions::AddReturnDelay<int>(
        delays, [&] { return value; }, 1.0f);
    // Two steps reach 0.8 s, short of the 1.0 s delay, and the third reaches 1.2 s. The value
    // changes twice on the way, so a getter called early would give 1 or 2 instead of 3.
    value = 2;
    Frame(0.4f);
    Frame(0.4f);
    EXPECT_FALSE(pending.IsCompleted());
    value = 3;
    Frame(0.4f);
    ASSERT_TRUE(pending.IsSucceeded());
    EXPECT_EQ(pending.Result(), 3);
}

TEST_F(TaskExtensionsTest, ACancelledReturnDelayNeverCallsItsGetter) {
    engine::CancellationSource source;
    bool called = false;
    // The comma expression sets the flag and still returns an int, as the getter must.
    auto pending = TaskExtensions::AddReturnDelay<int>(
        delays, [&] { return called = true, 0; }, 1.0f, source.Token());
    Frame(0.4f);
    source.Cancel();
    EXPECT_FALSE(pending.IsCompleted()) << "cancellation lands at the next advance";
    Frame(0.4f);
    EXPECT_TRUE(pending.IsCancelled());
    EXPECT_FALSE(called);
}

TEST_F(TaskExtensionsTest, AMethodDelayReportsAFailingActionAsUnobservedAndDropsACancellation) {
    std::vector<std::string> reports;
    engine::SetUnobservedFailureReporter([&](const std::string& line) { reports.push_back(line); });
    TaskExtensions::AddMethodDelay(
        delays, [] { throw std::runtime_error("no screen"); }, 0.0f);
    engine::CancellationSource source;
    source.Cancel();
    TaskExtensions::AddMethodDelay(
        delays, [] {}, 0.0f, source.Token());
    Frame(0.1f);
    // The reporter outlives the test unless replaced and refers to a local vector, so it is taken
    // away before the assertion that may leave the test early.
    engine::SetUnobservedFailureReporter({});
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("no screen"), std::string::npos);
}

// Answers that the pointer with finger id 7 is over an element.
class OverFingerSeven : public engine::PointerTargets {
public:
    bool IsPointerOverElement(int fingerId) const override { return fingerId == 7; }
    bool HasSelectedElement() const override { return true; }
};

class FixedInput : public engine::InputSource {
public:
    explicit FixedInput(engine::InputFrame frame) : _frame(frame) {}
    engine::InputFrame Next(const engine::Clock&) override { return _frame; }
    bool Finished() const override { return false; }

private:
    engine::InputFrame _frame;
};

TEST(UIUtilitiesTest, OnlyTheFirstTouchCountsAndAMousePointerNever) {
    const auto touch = [](int finger) {
        return engine::Touch{finger, {10, 10}, engine::TouchPhase::Began};
    };
    engine::InputFrame mouseOnly;
    mouseOnly.primaryDown = true;
    engine::InputFrame firstOpen;
    firstOpen.touchCount = 2;
    firstOpen.touches[0] = touch(1);
    firstOpen.touches[1] = touch(7);
    engine::InputFrame firstOver;
    firstOver.touchCount = 1;
    firstOver.touches[0] = touch(7);
    const struct {
        const char* what;
        engine::InputFrame frame;
        bool withEventSystem;
        bool over;
    } rows[] = {
        {"no touch, mouse over a button", mouseOnly, true, false},
        {"first touch on open screen, second over a button", firstOpen, true, false},
        {"first touch over a button", firstOver, true, true},
        {"no interface event system", firstOver, false, false},
    };
    for (const auto& row : rows) {
        engine::Clock clock;
        engine::Input input;
        FixedInput source(row.frame);
        input.SetSource(&source);
        clock.Advance(1.0f / 60.0f);
        input.Sample(clock);
        OverFingerSeven events;
        // Built last, so it is gone before the input and the targets it holds pointers to.
        engine::Scene scene;
        scene.SetServices(
            {.input = &input, .pointerTargets = row.withEventSystem ? &events : nullptr});
        EXPECT_EQ(UIUtilities::IsFingerOverUI(scene), row.over) << row.what;
        // The stub reports a selected element every time, so this answer depends just on whether
        // there are pointer targets, even with no touch.
        EXPECT_EQ(UIUtilities::IsFingerOverObject(scene), row.withEventSystem) << row.what;
    }
}

}  // namespace
}  // namespace knitting
