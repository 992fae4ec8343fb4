/*
 * Finds registered content types, by name for reading content and by type object for injection,
 * and checks new names before they are stored.
 */
#include "engine/content/TypeRegistry.h"

namespace engine {

void TypeRegistry::Inject(Behaviour& behaviour, di::Container& container) const {
    // Keyed by address, so a behaviour matches only if `Type()` returns the very object stored at
    // registration.
    const auto found = _byType.find(&behaviour.Type());
    if (found != _byType.end()) found->second->inject(behaviour, container);
}

const TypeRegistry::BehaviourEntry* TypeRegistry::FindBehaviour(std::string_view name) const {
    const auto found = _behaviours.find(name);
    return found == _behaviours.end() ? nullptr : &found->second;
}

const TypeRegistry::InstallerEntry* TypeRegistry::FindAssetInstaller(std::string_view name) const {
    const auto found = _installers.find(name);
    return found == _installers.end() ? nullptr : &found->second;
}

// The caller works out `taken` from its own map, so a behaviour and an installer may share one
// name.
void TypeRegistry::CheckName(const std::string& name, bool taken) const {
    if (name.empty()) throw Misuse("a content type needs a name that content can use");
    if (taken) throw Misuse("content type name '" + name + "' is registered twice");
}

}  // namespace engine
