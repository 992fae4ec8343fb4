#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "engine/reactive/Stream.h"
#include "engine/reactive/SubscriberList.h"
#include "engine/scene/Misuse.h"

namespace engine {

// A value with change notification. One class owns it and sets it; others read it through
// `AsStream()`.
//
// - Subscribing delivers the current value at once, inside the subscribe call.
// - `Set` with a value equal (operator==) to the current one notifies nobody. Otherwise every
//   subscriber receives the new value inside `Set`, in subscription order; a subscriber runs
//   everything it starts (fires, other values) to its end before the next one is called.
// - A subscriber added during a delivery gets its replay, but not that delivery as well; a
//   subscription ended during a delivery receives nothing more.
// - A `Set` made during a delivery reaches every subscriber at once, and the older delivery
//   stops there, so no subscriber is left holding a stale value.
// - `End` completes every subscriber and drops it; later `Set` calls and subscriptions deliver
//   nothing (a new subscriber is completed at once). Destroying the value ends its
//   subscriptions without calling anything.
template <class T>
class ObservableValue {
public:
    explicit ObservableValue(T initial) : _core(std::make_shared<Core>(std::move(initial))) {}
    ObservableValue(const ObservableValue&) = delete;
    ObservableValue& operator=(const ObservableValue&) = delete;
    // A moved-from value can only be destroyed or assigned to.
    ObservableValue(ObservableValue&& other) noexcept = default;
    ObservableValue& operator=(ObservableValue&& other) noexcept;
    ~ObservableValue();

    const T& Value() const { return Checked().value; }
    void Set(T value);
    Stream<T> AsStream();
    void End();
    bool Ended() const { return !_core || _core->ended; }

private:
    struct Core {
        explicit Core(T initial) : value(std::move(initial)) {}
        T value;
        std::uint64_t version = 0;  // counts the sets that notified
        bool ended = false;
        SubscriberList<T> subscribers;
    };

    Core& Checked() const {
        if (!_core) throw Misuse("this ObservableValue was moved from; use the one it moved to");
        return *_core;
    }

    std::shared_ptr<Core> _core;
};

template <class T>
ObservableValue<T>& ObservableValue<T>::operator=(ObservableValue&& other) noexcept {
    if (this != &other) {
        if (_core) _core->subscribers.Drop();
        _core = std::move(other._core);
    }
    return *this;
}

template <class T>
ObservableValue<T>::~ObservableValue() {
    if (_core) _core->subscribers.Drop();
}

template <class T>
void ObservableValue<T>::Set(T value) {
    Core& core = Checked();
    if (core.ended || core.value == value) return;
    // Held so that a subscriber may destroy this value while it is being delivered.
    const std::shared_ptr<Core> keep = _core;
    // Subscribers receive this call's own copy, which nothing later changes under them.
    core.value = value;
    const std::uint64_t version = ++core.version;
    core.subscribers.Deliver(value, [&core, version] { return core.version != version; });
}

template <class T>
Stream<T> ObservableValue<T>::AsStream() {
    Checked();
    return Stream<T>([weak = std::weak_ptr<Core>(_core)](
                         typename Stream<T>::Next onNext,
                         typename Stream<T>::Completed onCompleted) {
        const std::shared_ptr<Core> core = weak.lock();
        if (!core) return Subscription();
        if (core->ended) {
            onCompleted();
            return Subscription();
        }
        const T current = core->value;
        return core->subscribers.AddWithReplay(std::move(onNext), std::move(onCompleted), current);
    });
}

template <class T>
void ObservableValue<T>::End() {
    Core& core = Checked();
    if (core.ended) return;
    const std::shared_ptr<Core> keep = _core;
    core.ended = true;
    core.subscribers.Complete();
}

}  // namespace engine
