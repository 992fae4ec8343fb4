#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/reactive/Subscription.h"

namespace engine {

// The subscribers of one source (an observable value, a subject), for the source to deliver to.
// Subscribing and ending subscriptions from inside a delivery is safe: a delivery reaches only
// the subscribers present when it began, skips any that end meanwhile, and entries leave the
// list only once no delivery is walking it. A handler may end its own subscription, or destroy
// the source, while it runs: the list then outlives its source until the delivery has
// returned, and the delivery stops. A delivery copies no shared pointer.
template <class T>
class SubscriberList {
public:
    using Next = std::function<void(const T&)>;
    using Completed = std::function<void()>;

    SubscriberList() : _data(std::make_shared<Data>()) {}
    SubscriberList(const SubscriberList&) = delete;
    SubscriberList& operator=(const SubscriberList&) = delete;
    ~SubscriberList() {
        Drop();
        // A delivery still walking the list keeps it until the delivery returns.
        Data& data = *_data;
        if (data.walking > 0) data.self = std::move(_data);
    }

    Subscription Add(Next onNext, Completed onCompleted);
    // Adds a subscriber and delivers `current` to it alone, before returning.
    Subscription AddWithReplay(Next onNext, Completed onCompleted, const T& current);

    // Delivers to every subscriber in subscription order. Stops early, once a handler has run,
    // if `superseded()` turns true (a newer value has already reached everyone).
    template <class Superseded>
    void Deliver(const T& value, Superseded superseded);
    void Deliver(const T& value) {
        Deliver(value, [] { return false; });
    }

    // Ends every subscription, calling each completion handler in subscription order.
    void Complete();
    // Ends every subscription without calling anything (the source is going away).
    void Drop();

    std::size_t ActiveCount() const;

private:
    struct Entry {
        std::shared_ptr<Subscription::State> state;
        Next onNext;
        Completed onCompleted;
    };
    struct Data {
        // Boxed, so that an entry stays put while its handler runs and subscribes others.
        std::vector<std::unique_ptr<Entry>> entries;
        int walking = 0;             // deliveries in progress, nested ones included
        bool dirty = false;          // ended entries wait for the walks to finish
        bool dropped = false;        // the source is gone or going: deliveries stop
        std::shared_ptr<Data> self;  // the list of a source destroyed during a delivery

        void Prune() {
            if (walking > 0) {
                dirty = true;
                return;
            }
            dirty = false;
            std::erase_if(entries, [](const auto& entry) { return !entry->state->active; });
        }
    };
    // Marks a delivery in progress for its whole scope, handlers that throw included.
    class Walk {
    public:
        explicit Walk(Data& data) : _data(data) { ++_data.walking; }
        ~Walk() {
            if (--_data.walking > 0) return;
            if (_data.dirty) _data.Prune();
            // Last, as it may free the list of a source that is gone.
            const std::shared_ptr<Data> orphan = std::move(_data.self);
        }
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;

    private:
        Data& _data;
    };

    static void End(Subscription::State& state) {
        state.active = false;
        state.onEnd = nullptr;
    }

    std::shared_ptr<Data> _data;
};

template <class T>
Subscription SubscriberList<T>::Add(Next onNext, Completed onCompleted) {
    Subscription subscription = Subscription::Make([weak = std::weak_ptr<Data>(_data)] {
        if (const auto data = weak.lock()) data->Prune();
    });
    _data->entries.push_back(std::make_unique<Entry>(
        Entry{subscription.Shared(), std::move(onNext), std::move(onCompleted)}));
    return subscription;
}

template <class T>
Subscription SubscriberList<T>::AddWithReplay(Next onNext, Completed onCompleted,
                                              const T& current) {
    Subscription subscription = Add(std::move(onNext), std::move(onCompleted));
    const Entry& entry = *_data->entries.back();
    Walk walk(*_data);
    entry.onNext(current);
    return subscription;
}

template <class T>
template <class Superseded>
void SubscriberList<T>::Deliver(const T& value, Superseded superseded) {
    Data& data = *_data;
    Walk walk(data);
    const std::size_t count = data.entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Entry& entry = *data.entries[i];
        if (!entry.state->active) continue;
        entry.onNext(value);
        if (data.dropped || superseded()) return;
    }
}

template <class T>
void SubscriberList<T>::Complete() {
    Data& data = *_data;
    Walk walk(data);
    data.dirty = true;
    const std::size_t count = data.entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Entry& entry = *data.entries[i];
        if (!entry.state->active) continue;
        End(*entry.state);
        entry.onCompleted();
    }
}

template <class T>
void SubscriberList<T>::Drop() {
    _data->dropped = true;
    for (const auto& entry : _data->entries) End(*entry->state);
    if (_data->walking > 0) {
        _data->dirty = true;
        return;
    }
    // Moved out first: releasing a handler's captures must not find the list half cleared.
    const auto dropped = std::move(_data->entries);
    _data->entries.clear();
}

template <class T>
std::size_t SubscriberList<T>::ActiveCount() const {
    return static_cast<std::size_t>(
        std::count_if(_data->entries.begin(), _data->entries.end(),
                      [](const auto& entry) { return entry->state->active; }));
}

}  // namespace engine
