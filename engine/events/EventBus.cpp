/*
 * Keeps the bus's bookkeeping behind the header's templates: one channel per declared type, looked
 * up by its type index.
 */
#include "engine/events/EventBus.h"

namespace engine {

void EventBus::SetMonitor(Monitor monitor) {
    _monitor = monitor ? std::make_shared<const Monitor>(std::move(monitor)) : nullptr;
}

bool EventBus::Add(std::type_index type) {
    // A repeated type leaves the existing channel and its handlers untouched and is not listed a
    // second time.
    if (!_channels.try_emplace(type).second) return false;
    _declared.push_back(type);
    return true;
}

EventBus::Channel* EventBus::Find(std::type_index type) {
    const auto found = _channels.find(type);
    return found == _channels.end() ? nullptr : &found->second;
}

void EventBus::ReportUndeclared(const std::string& typeName) {
    throw Misuse(typeName +
                 " is not declared on the event bus; declare it in the installer that installs "
                 "the bus");
}

}  // namespace engine
