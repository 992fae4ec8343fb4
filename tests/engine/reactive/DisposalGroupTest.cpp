/*
 * Checks that a disposal group ends the subscriptions it owns, whether it is disposed, destroyed
 * or already disposed when one is added. The tests hook listeners to a shared click source and end
 * the group. A click sent afterwards then shows, through the heard count, who is still listening.
 */
#include "engine/reactive/DisposalGroup.h"

#include <vector>

#include <gtest/gtest.h>

#include "engine/reactive/Subject.h"

namespace engine {
namespace {

class DisposalGroupTest : public testing::Test {
protected:
    Subscription Listen() {
        return clicks.AsStream().Subscribe([this](int) { ++heard; });
    }

    Subject<int> clicks;
    int heard = 0;
};

TEST_F(DisposalGroupTest, DisposeEndsEverythingAddedAndASecondDisposeIsHarmless) {
    DisposalGroup group;
    group.Own(Listen());
    Listen().AddTo(group);
    clicks.Next(1);

    group.Dispose();
    group.Dispose();
    clicks.Next(2);

    // Both listeners heard the first click, which gives 2; a listener left over after Dispose
    // would have raised it.
    EXPECT_EQ(heard, 2);
    EXPECT_TRUE(group.Disposed());
}

TEST_F(DisposalGroupTest, AddingToADisposedGroupEndsTheSubscriptionAtOnce) {
    DisposalGroup group;
    group.Dispose();

    const Subscription late = Listen().AddTo(group);
    clicks.Next(1);

    EXPECT_FALSE(late.Active());
    EXPECT_EQ(heard, 0);
}

TEST_F(DisposalGroupTest, DestroyingTheGroupEndsWhatItHolds) {
    Subscription kept;
    {
        DisposalGroup group;
        kept = Listen().AddTo(group);
    }
    clicks.Next(1);

    EXPECT_FALSE(kept.Active());
    EXPECT_EQ(heard, 0);
}

TEST_F(DisposalGroupTest, WhatEndingAddsToTheGroupEndsToo) {
    DisposalGroup group;
    const Subscription added = Listen();
    std::vector<int> ended;
    // This callback adds to the group while the group is being disposed, so Dispose has to deal
    // with entries that arrive during its own run.
    Subscription::Make([&] {
        ended.push_back(1);
        group.Own(added);
    }).AddTo(group);
    Subscription::Make([&] { ended.push_back(2); }).AddTo(group);

    group.Dispose();
    clicks.Next(1);

    EXPECT_EQ(ended, (std::vector<int>{1, 2})) << "ended in the order they were added";
    EXPECT_FALSE(added.Active());
    EXPECT_EQ(heard, 0);
}

}  // namespace
}  // namespace engine
