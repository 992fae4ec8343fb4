#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "engine/reactive/Source.h"
#include "engine/reactive/Stream.h"

namespace engine {

// What an observable value keeps beside its subscribers.
template <class T>
struct ObservableCore : SourceCore<T> {
    explicit ObservableCore(T initial) : value(std::move(initial)) {}
    T value;
    std::uint64_t version = 0;  // counts the sets that notified
};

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
// - `End` and destruction are those of every `Source`.
template <class T>
class ObservableValue : public Source<ObservableValue<T>, T, ObservableCore<T>> {
    using Base = Source<ObservableValue<T>, T, ObservableCore<T>>;

public:
    explicit ObservableValue(T initial)
        : Base(std::make_shared<ObservableCore<T>>(std::move(initial))) {}

    const T& Value() const { return this->Checked().value; }
    void Set(T value);
    Stream<T> AsStream();

private:
    friend Base;
    static constexpr const char* Kind = "ObservableValue";
};

template <class T>
void ObservableValue<T>::Set(T value) {
    ObservableCore<T>& core = this->Checked();
    if (core.ended || core.value == value) return;
    // Subscribers receive this call's own copy, which nothing later changes under them. The
    // list stops the delivery if a subscriber destroys this value, before `core` is read again.
    core.value = value;
    const std::uint64_t version = ++core.version;
    core.subscribers.Deliver(value, [&core, version] { return core.version != version; });
}

template <class T>
Stream<T> ObservableValue<T>::AsStream() {
    return this->StreamOf([](ObservableCore<T>& core, typename Stream<T>::Next onNext,
                             typename Stream<T>::Completed onCompleted) {
        const T current = core.value;
        return core.subscribers.AddWithReplay(std::move(onNext), std::move(onCompleted), current);
    });
}

}  // namespace engine
