#pragma once

#include <memory>
#include <string>
#include <utility>

#include "engine/reactive/Stream.h"
#include "engine/reactive/SubscriberList.h"
#include "engine/scene/Misuse.h"

namespace engine {

// What every source of a subscriber list (an observable value, a subject) keeps: whether it has
// ended, and its subscribers.
template <class T>
struct SourceCore {
    bool ended = false;
    SubscriberList<T> subscribers;
};

// The part an observable value and a subject share: ownership of their core, the moved-from
// check (naming `Derived::Kind`), and the end. `End` completes every subscriber and drops it;
// afterwards nothing is delivered and a new subscriber is completed at once. Destroying the source
// ends its subscriptions without calling anything.
template <class Derived, class T, class Core>
class Source {
public:
    Source(const Source&) = delete;
    Source& operator=(const Source&) = delete;
    // A moved-from source can only be destroyed or assigned to.
    Source(Source&& other) noexcept = default;
    Source& operator=(Source&& other) noexcept {
        if (this != &other) {
            Release();
            _core = std::move(other._core);
        }
        return *this;
    }
    ~Source() { Release(); }

    void End() {
        Core& core = Checked();
        if (core.ended) return;
        core.ended = true;
        core.subscribers.Complete();
    }
    bool Ended() const { return !_core || _core->ended; }

protected:
    explicit Source(std::shared_ptr<Core> core) : _core(std::move(core)) {}

    // A stream whose subscribers `add(core, onNext, onCompleted)` puts on the list; once the
    // source has ended they are completed at once, and once it is gone nothing happens.
    template <class Add>
    Stream<T> StreamOf(Add add) const {
        Checked();
        return Stream<T>(
            [weak = std::weak_ptr<Core>(_core), add = std::move(add)](
                typename Stream<T>::Next onNext, typename Stream<T>::Completed onCompleted) {
                const std::shared_ptr<Core> core = weak.lock();
                if (!core) return Subscription();
                if (core->ended) {
                    onCompleted();
                    return Subscription();
                }
                return add(*core, std::move(onNext), std::move(onCompleted));
            });
    }

    Core& Checked() const {
        if (!_core)
            throw Misuse(std::string("this ") + Derived::Kind +
                         " was moved from; use the one it moved to");
        return *_core;
    }

    std::shared_ptr<Core> _core;

private:
    void Release() {
        if (_core) _core->subscribers.Drop();
    }
};

}  // namespace engine
