#include "engine/reactive/DisposalGroup.h"

#include <utility>

namespace engine {

void DisposalGroup::Own(const Subscription& subscription) {
    if (_disposed) {
        subscription.Dispose();
        return;
    }
    // Subscriptions that ended on their own (fired timers) need not be kept, so a group that
    // owns one timer per click stays small.
    std::erase_if(_owned, [](const Subscription& owned) { return !owned.Active(); });
    _owned.push_back(subscription);
}

void DisposalGroup::Dispose() {
    if (_disposed) return;
    _disposed = true;
    // Moved out first: ending one may add to this group, which then ends the new one at once.
    const std::vector<Subscription> owned = std::move(_owned);
    _owned.clear();
    for (const Subscription& subscription : owned) subscription.Dispose();
}

}  // namespace engine
