#pragma once

#include <vector>

#include "engine/reactive/Subscription.h"

namespace engine {

// Ends a set of subscriptions (and the timers among them) at once. A group also ends what it
// holds when it is destroyed, so a subscription never outlives the component that keeps it.
class DisposalGroup {
public:
    DisposalGroup() = default;
    DisposalGroup(const DisposalGroup&) = delete;
    DisposalGroup& operator=(const DisposalGroup&) = delete;
    ~DisposalGroup() { Dispose(); }

    // Adding to a group that has been disposed ends the subscription at once.
    void Own(const Subscription& subscription);
    // Ends everything added, in the order it was added; a second call does nothing.
    void Dispose();
    bool Disposed() const { return _disposed; }

private:
    std::vector<Subscription> _owned;
    bool _disposed = false;
};

}  // namespace engine
