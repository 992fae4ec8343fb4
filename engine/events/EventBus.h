#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/scene/Misuse.h"

namespace engine {

// A scene's typed events. The installer that installs the bus declares every event type once;
// subscribing to or firing a type that is not declared is a reported misuse.
//
// Delivery is immediate: every handler runs inside `Fire`, in subscription order, each with its
// own copy of the record. A fire made by a handler runs to its end before that handler goes on.
// A handler subscribed while a record of its type is being delivered first receives the next
// one. There is no unsubscribe: a handler lasts as long as the bus, the life of the scene.
class EventBus {
public:
    // Watches every fire, at its start, before any handler runs (a tool's timeline).
    using Monitor = std::function<void(std::type_index type, const void* record)>;

    EventBus() = default;
    EventBus(const EventBus&) = delete;
    EventBus& operator=(const EventBus&) = delete;

    template <class T>
    void Declare();
    // `handler` takes the record (`const T&` or `T`) or nothing.
    template <class T, class F>
    void Subscribe(F handler);
    template <class T>
    void Fire(const T& record);

    // The declared types, in the order they were declared.
    const std::vector<std::type_index>& Declared() const { return _declared; }
    void SetMonitor(Monitor monitor);

private:
    using Handler = std::function<void(const void* record)>;
    struct Channel {
        // Boxed, so that a handler stays put while it runs even if it subscribes new ones.
        std::vector<std::unique_ptr<const Handler>> handlers;
    };

    // Every event type gets a slot, the same on every bus, the first time any bus meets it.
    template <class T>
    static std::size_t SlotOf() {
        static const std::size_t slot = NextSlot();
        return slot;
    }
    static std::size_t NextSlot();
    bool Add(std::size_t slot, std::type_index type);
    Channel* Find(std::size_t slot) {
        return slot < _channels.size() ? _channels[slot].get() : nullptr;
    }
    [[noreturn]] static void ReportUndeclared(const std::string& typeName);

    // By slot, null for a type not declared here. Boxed: a channel keeps its address when a
    // type is declared during a fire.
    std::vector<std::unique_ptr<Channel>> _channels;
    std::vector<std::type_index> _declared;
    // Shared, so that a monitor may replace itself while it runs.
    std::shared_ptr<const Monitor> _monitor;
};

template <class T>
void EventBus::Declare() {
    if (!Add(SlotOf<T>(), typeid(T)))
        throw Misuse(TypeName<T>() +
                     " is declared twice on the event bus; declare each event type once, in the "
                     "installer that installs the bus");
}

template <class T, class F>
void EventBus::Subscribe(F handler) {
    static_assert(std::is_copy_constructible_v<T>, "event records are copied to each handler");
    static_assert(std::is_invocable_v<F&, const T&> || std::is_invocable_v<F&>,
                  "an event handler takes the record (const T& or T) or nothing");
    Channel* channel = Find(SlotOf<T>());
    if (!channel) ReportUndeclared(TypeName<T>());
    if constexpr (std::is_invocable_v<F&, const T&>) {
        channel->handlers.push_back(std::make_unique<const Handler>(
            [handler = std::move(handler)](const void* record) mutable {
                handler(*static_cast<const T*>(record));
            }));
    } else {
        channel->handlers.push_back(std::make_unique<const Handler>(
            [handler = std::move(handler)](const void*) mutable { handler(); }));
    }
}

template <class T>
void EventBus::Fire(const T& record) {
    static_assert(std::is_copy_constructible_v<T>, "event records are copied to each handler");
    Channel* channel = Find(SlotOf<T>());
    if (!channel) ReportUndeclared(TypeName<T>());
    // The copy every handler reads: a handler that changes the caller's record, or fires again,
    // changes nothing the other handlers of this fire see.
    const T fired = record;
    if (const std::shared_ptr<const Monitor> monitor = _monitor) (*monitor)(typeid(T), &fired);
    const std::size_t count = channel->handlers.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Handler& handler = *channel->handlers[i];
        handler(&fired);
    }
}

}  // namespace engine
