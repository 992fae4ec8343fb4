/*
 * Holds the parts of the bus that need no event type: slot numbers, the channel table and the
 * undeclared-type error.
 */
#include "engine/events/EventBus.h"

namespace engine {

void EventBus::SetMonitor(Monitor monitor) {
    _monitor = monitor ? std::make_shared<const Monitor>(std::move(monitor)) : nullptr;
}

std::size_t EventBus::NextSlot() {
    static std::size_t next = 0;
    return next++;
}

bool EventBus::Add(std::size_t slot, std::type_index type) {
    // If the first type declared has slot 5, the table grows to six entries and the five nulls
    // read as undeclared.
    if (slot >= _channels.size()) _channels.resize(slot + 1);
    if (_channels[slot]) return false;
    _channels[slot] = std::make_unique<Channel>();
    _declared.push_back(type);
    return true;
}

void EventBus::ReportUndeclared(const std::string& typeName) {
    throw Misuse(typeName +
                 " is not declared on the event bus; declare it in the installer that installs "
                 "the bus");
}

}  // namespace engine
