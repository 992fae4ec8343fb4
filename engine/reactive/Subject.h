#pragma once

#include <memory>
#include <utility>

#include "engine/reactive/Stream.h"
#include "engine/reactive/SubscriberList.h"
#include "engine/scene/Misuse.h"

namespace engine {

// Broadcast without replay: each `Next` reaches, inside the call and in subscription order,
// the subscribers present when it began (a tick, a click). A `Next` made by a handler is
// delivered to its end before that handler goes on, and the outer one then carries on.
// `End` completes every subscriber; afterwards `Next` does nothing and a new subscriber is
// completed at once. Destroying the subject ends its subscriptions without calling anything.
template <class T>
class Subject {
public:
    Subject() : _core(std::make_shared<Core>()) {}
    Subject(const Subject&) = delete;
    Subject& operator=(const Subject&) = delete;
    // A moved-from subject can only be destroyed or assigned to.
    Subject(Subject&& other) noexcept = default;
    Subject& operator=(Subject&& other) noexcept;
    ~Subject();

    void Next(const T& value);
    Stream<T> AsStream();
    void End();
    bool Ended() const { return !_core || _core->ended; }

private:
    struct Core {
        bool ended = false;
        SubscriberList<T> subscribers;
    };

    Core& Checked() const {
        if (!_core) throw Misuse("this Subject was moved from; use the one it moved to");
        return *_core;
    }

    std::shared_ptr<Core> _core;
};

template <class T>
Subject<T>& Subject<T>::operator=(Subject&& other) noexcept {
    if (this != &other) {
        if (_core) _core->subscribers.Drop();
        _core = std::move(other._core);
    }
    return *this;
}

template <class T>
Subject<T>::~Subject() {
    if (_core) _core->subscribers.Drop();
}

template <class T>
void Subject<T>::Next(const T& value) {
    Core& core = Checked();
    if (core.ended) return;
    const std::shared_ptr<Core> keep = _core;
    core.subscribers.Deliver(value);
}

template <class T>
Stream<T> Subject<T>::AsStream() {
    Checked();
    return Stream<T>(
        [weak = std::weak_ptr<Core>(_core)](typename Stream<T>::Next onNext,
                                            typename Stream<T>::Completed onCompleted) {
            const std::shared_ptr<Core> core = weak.lock();
            if (!core) return Subscription();
            if (core->ended) {
                onCompleted();
                return Subscription();
            }
            return core->subscribers.Add(std::move(onNext), std::move(onCompleted));
        });
}

template <class T>
void Subject<T>::End() {
    Core& core = Checked();
    if (core.ended) return;
    const std::shared_ptr<Core> keep = _core;
    core.ended = true;
    core.subscribers.Complete();
}

}  // namespace engine
