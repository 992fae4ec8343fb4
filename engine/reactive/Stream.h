#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/reactive/Subscription.h"
#include "engine/scene/Misuse.h"

namespace engine {

class FrameScheduler;

namespace detail {
// Schedules actions on a scheduler's frame loop, each run once, `seconds` later by the wait rule,
// unless its subscription ends first. It holds the scheduler weakly: once the scheduler is gone,
// the subscriptions it hands out are already ended and nothing runs.
using ScheduleAction = std::function<Subscription(std::function<void()> action)>;
ScheduleAction ScheduleAfter(FrameScheduler& scheduler, float seconds, const char* caller);
}  // namespace detail

// A source of values over time. Copies share one source; every subscription runs the source's
// subscribe function anew, so operators (filter, map, delay) apply per subscriber.
template <class T>
class Stream {
public:
    using Next = std::function<void(const T&)>;
    using Completed = std::function<void()>;
    // A source's subscribe function always receives callable handlers: empty ones passed to
    // `Subscribe` are replaced by handlers that do nothing.
    using SubscribeFunction = std::function<Subscription(Next, Completed)>;

    explicit Stream(SubscribeFunction subscribe);

    Subscription Subscribe(Next onNext, Completed onCompleted = {}) const;

    // Values for which `predicate` holds, the replayed current value of a source included.
    Stream<T> Filter(std::function<bool(const T&)> predicate) const;

    template <class F>
    auto Map(F mapper) const -> Stream<std::decay_t<std::invoke_result_t<F, const T&>>> {
        using U = std::decay_t<std::invoke_result_t<F, const T&>>;
        return Stream<U>([source = *this, mapper = std::move(mapper)](
                             typename Stream<U>::Next onNext, Completed onCompleted) {
            return source.Subscribe(
                [mapper, onNext = std::move(onNext)](const T& value) { onNext(mapper(value)); },
                std::move(onCompleted));
        });
    }

    // Each value, and the completion, delivered `seconds` of game time later on `scheduler`'s
    // frame loop, in order, by the wait rule. Delivery does not depend on anything else the
    // subscriber does meanwhile; ending the subscription drops the values still pending.
    Stream<T> Delay(float seconds, FrameScheduler& scheduler) const;

private:
    std::shared_ptr<const SubscribeFunction> _subscribe;
};

template <class T>
Stream<T>::Stream(SubscribeFunction subscribe) {
    if (!subscribe) throw Misuse("a Stream needs a subscribe function; build it from a source");
    _subscribe = std::make_shared<const SubscribeFunction>(std::move(subscribe));
}

template <class T>
Subscription Stream<T>::Subscribe(Next onNext, Completed onCompleted) const {
    if (!onNext) onNext = [](const T&) {};
    if (!onCompleted) onCompleted = [] {};
    return (*_subscribe)(std::move(onNext), std::move(onCompleted));
}

template <class T>
Stream<T> Stream<T>::Filter(std::function<bool(const T&)> predicate) const {
    if (!predicate) throw Misuse("Stream::Filter needs a predicate");
    return Stream<T>(
        [source = *this, predicate = std::move(predicate)](Next onNext, Completed onCompleted) {
            return source.Subscribe(
                [predicate, onNext = std::move(onNext)](const T& value) {
                    if (predicate(value)) onNext(value);
                },
                std::move(onCompleted));
        });
}

template <class T>
Stream<T> Stream<T>::Delay(float seconds, FrameScheduler& scheduler) const {
    detail::ScheduleAction schedule = detail::ScheduleAfter(scheduler, seconds, "Stream::Delay");
    return Stream<T>(
        [source = *this, schedule = std::move(schedule)](Next onNext, Completed onCompleted) {
            // Deliveries scheduled and not made yet; ending the subscription cancels them.
            auto pending = std::make_shared<std::vector<Subscription>>();
            auto enqueue = [schedule, pending](std::function<void()> action) {
                std::erase_if(*pending,
                              [](const Subscription& delivery) { return !delivery.Active(); });
                pending->push_back(schedule(std::move(action)));
            };
            Subscription result = Subscription::Make();
            auto next = std::make_shared<const Next>(std::move(onNext));
            Subscription upstream = source.Subscribe(
                [enqueue, next](const T& value) { enqueue([next, value] { (*next)(value); }); },
                [enqueue, self = std::weak_ptr<Subscription::State>(result.Shared()),
                 completed = std::move(onCompleted)] {
                    enqueue([self, completed] {
                        completed();
                        // Completed: the subscription has nothing more to deliver.
                        if (auto state = self.lock()) Subscription(std::move(state)).Dispose();
                    });
                });
            result.Shared()->onEnd = [upstream, pending] {
                upstream.Dispose();
                const std::vector<Subscription> cancelled = std::move(*pending);
                for (const Subscription& delivery : cancelled) delivery.Dispose();
            };
            return result;
        });
}

}  // namespace engine
