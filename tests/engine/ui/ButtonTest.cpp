/*
 * Taps a real button through the UI harness and checks which handlers run, in what order and for
 * how long they stay attached. A button has two kinds of handler, plain listeners and subscribers
 * of its click stream, and both write to one log so their relative order shows. The last test
 * leaves clicks aside and looks at which image the button treats as its face.
 */
#include "engine/ui/Button.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/reactive/Subscription.h"
#include "engine/scene/Misuse.h"
#include "tests/engine/reactive/Counted.h"
#include "tests/engine/ui/UiHarness.h"

namespace engine {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing_support::Counted;
using testing_support::UiHarness;

// A button in the middle of the screen, and a log of what its handlers did.
class ButtonTest : public testing::Test {
protected:
    // An offset of {0, 0} centres the button on the canvas, which is (540, 960) on the harness
    // screen, the point Click taps.
    ButtonTest() : button(ui.MakeButton(ui.MakeCanvas(), "ok", {0, 0})) {}

    void Click() { ui.Tap({540, 960}); }
    std::function<void()> Logs(std::string entry) {
        return [this, entry] { log.push_back(entry); };
    }
    std::function<void(const Unit&)> LogsItem(std::string entry) {
        return [this, entry](const Unit&) { log.push_back(entry); };
    }

    UiHarness ui;
    Button& button;
    std::vector<std::string> log;
};

TEST_F(ButtonTest, AClickRunsTheListenersThenTheStreamSubscribersEachInTheOrderAdded) {
    button.AddListener(Logs("listener 1"));
    // Listeners and subscribers are added alternately, so the expected log shows that the kind of
    // handler comes before the order of adding.
    const Subscription first = button.OnClick().Subscribe(LogsItem("subscriber 1"));
    button.AddListener(Logs("listener 2"));
    const Subscription second = button.OnClick().Subscribe(LogsItem("subscriber 2"));

    Click();
    EXPECT_THAT(log, ElementsAre("listener 1", "listener 2", "subscriber 1", "subscriber 2"));

    log.clear();
    first.Dispose();
    Click();
    EXPECT_THAT(log, ElementsAre("listener 1", "listener 2", "subscriber 2"));
}

TEST_F(ButtonTest, EndingAClickSubscriptionReleasesItsSubscriber) {
    int live = 0;
    const Subscription subscription =
        button.OnClick().Subscribe([counted = Counted(live)](const Unit&) {});
    // One live instance means the temporaries made while subscribing are gone and the stream holds
    // the remaining one.
    ASSERT_EQ(live, 1);
    subscription.Dispose();
    EXPECT_EQ(live, 0);
    Click();
    EXPECT_EQ(live, 0);
}

TEST_F(ButtonTest, HandlersAddedDuringAClickFirstRunAtTheNextClick) {
    bool added = false;
    button.AddListener([&] {
        log.push_back("first");
        // Limits the adding to the first click; otherwise each click would attach another pair.
        if (added) return;
        added = true;
        button.AddListener(Logs("late listener"));
        // The returned Subscription is discarded, yet the handler runs at the next click: dropping
        // the handle does not end the subscription.
        button.OnClick().Subscribe(LogsItem("late subscriber"));
    });

    Click();
    EXPECT_THAT(log, ElementsAre("first"));
    log.clear();
    Click();
    EXPECT_THAT(log, ElementsAre("first", "late listener", "late subscriber"));
}

TEST_F(ButtonTest, AnEmptyListenerIsReported) {
    EXPECT_THROW(button.AddListener({}), Misuse);
    Click();
    // The harness's own listener still records the click, so the refused one left the button
    // working.
    EXPECT_THAT(ui.clicks, ElementsAre("ok"));
}

TEST_F(ButtonTest, WithNoAuthoredFaceTheFaceIsTheImageOnItsOwnObject) {
    EXPECT_EQ(button.Face().Get(), button.Object().Get<Image>().Get());

    SceneObject& bare = ui.scene.CreateObject("bare");
    EXPECT_FALSE(bare.Add<Button>().Face()) << "no image anywhere gives none";

    // Destroy is just a request until ApplyDestructions runs, so button can still be asked for its
    // face here.
    ui.scene.Destroy(button.Object());
    EXPECT_FALSE(button.Face()) << "a destroyed face counts as none";
}

}  // namespace
}  // namespace engine
