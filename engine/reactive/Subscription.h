#pragma once

#include <functional>
#include <memory>

namespace engine {

// A handle to one subscription. Copies share it; ending it (from any copy) stops every delivery
// to its subscriber at once, and ending it twice is harmless. Sources hold the shared state and
// skip ended subscribers, so a handle never reaches back into a source that is gone.
class Subscription {
public:
    struct State {
        bool active = true;
        std::function<void()> onEnd;  // what ending releases (pending values, a timer, a listener)
    };

    Subscription() = default;
    explicit Subscription(std::shared_ptr<State> state) : _state(std::move(state)) {}
    static Subscription Make(std::function<void()> onEnd = {});

    void Dispose() const;
    bool Active() const { return _state && _state->active; }
    const std::shared_ptr<State>& Shared() const { return _state; }

    // Ties the subscription to an owner (a scene object, a disposal group) that ends it.
    template <class Owner>
    const Subscription& AddTo(Owner& owner) const {
        owner.Own(*this);
        return *this;
    }

private:
    std::shared_ptr<State> _state;
};

}  // namespace engine
