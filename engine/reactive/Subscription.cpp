#include "engine/reactive/Subscription.h"

namespace engine {

Subscription Subscription::Make(std::function<void()> onEnd) {
    auto state = std::make_shared<State>();
    state->onEnd = std::move(onEnd);
    return Subscription(std::move(state));
}

void Subscription::Dispose() const {
    if (!_state || !_state->active) return;
    _state->active = false;
    // Move out first: the end step may drop the last reference to things the state holds.
    auto onEnd = std::move(_state->onEnd);
    _state->onEnd = nullptr;
    if (onEnd) onEnd();
}

}  // namespace engine
