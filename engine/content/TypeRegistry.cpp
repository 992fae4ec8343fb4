/*
 * Finds registered types by name when content is read, and by the behaviour's own type when one is
 * injected. The registration templates in the header fill these maps.
 */
#include "engine/content/TypeRegistry.h"

namespace engine {

void TypeRegistry::Inject(Behaviour& behaviour, di::Container& container) const {
    if (const BehaviourEntry* entry = EntryOf(behaviour)) entry->inject(behaviour, container);
}

void TypeRegistry::RequireScene(int index, std::string what) {
    if (index < 0) throw Misuse("a scene index is 0 or more, not " + std::to_string(index));
    // The first description stays if the same index is required again.
    _requiredScenes.emplace(index, std::move(what));
}

const TypeRegistry::BehaviourEntry* TypeRegistry::EntryOf(const Behaviour& behaviour) const {
    // Keyed by address, so Type() must return the very object that was registered.
    const auto found = _byType.find(&behaviour.Type());
    return found == _byType.end() ? nullptr : found->second;
}

const TypeRegistry::BehaviourEntry* TypeRegistry::FindBehaviour(std::string_view name) const {
    const auto found = _behaviours.find(name);
    return found == _behaviours.end() ? nullptr : &found->second;
}

const TypeRegistry::InstallerEntry* TypeRegistry::FindAssetInstaller(std::string_view name) const {
    const auto found = _installers.find(name);
    return found == _installers.end() ? nullptr : &found->second;
}

// The caller works out `taken` from its own map, so a behaviour and an installer may share a name.
void TypeRegistry::CheckName(const std::string& name, bool taken) const {
    if (name.empty()) throw Misuse("a content type needs a name that content can use");
    if (taken) throw Misuse("content type name " + Quote(name) + " is registered twice");
}

}  // namespace engine
