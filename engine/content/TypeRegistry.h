#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/content/FieldReader.h"
#include "engine/di/Container.h"
#include "engine/di/Installer.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/BehaviourType.h"
#include "engine/scene/Misuse.h"

namespace engine {

// The types content may name: behaviour types for scene objects, and asset installers for the
// settings asset. Each is registered once, under the name content uses for its "type".
class TypeRegistry {
public:
    TypeRegistry() = default;
    // Not copyable: the index by type points into the registry's own entries.
    TypeRegistry(const TypeRegistry&) = delete;
    TypeRegistry& operator=(const TypeRegistry&) = delete;
    TypeRegistry(TypeRegistry&&) = default;
    TypeRegistry& operator=(TypeRegistry&&) = default;

    // B derives from `Behaviour` and is default-constructible; its `Fields()` are what content
    // authors.
    template <class B>
    void AddBehaviour(std::string name);
    // I derives from `di::Installer` and is default-constructible. Its fields may name pictures
    // and templates, never scene objects: the asset outlives every scene.
    template <class I>
    void AddAssetInstaller(std::string name);

    // The game loads scene `index` while it runs (`what` names it for the message), so content
    // without it is refused.
    void RequireScene(int index, std::string what);

    // Injects a behaviour made from content (or a copy of one) through the container, as its
    // registered type; a behaviour of an unregistered type receives nothing.
    void Inject(Behaviour& behaviour, di::Container& container) const;

private:
    friend class ContentLoader;
    using Json = FieldReader::Json;
    using Pointer = FieldReader::Pointer;

    struct BehaviourEntry {
        const BehaviourType* type;
        void (*read)(Behaviour& behaviour, FieldReader& reader, const Json& node,
                     const Pointer& at);
        void (*inject)(Behaviour& behaviour, di::Container& container);
        std::vector<std::type_index> injected;  // what `inject` resolves
    };
    struct InstallerEntry {
        std::unique_ptr<di::Installer> (*read)(FieldReader& reader, const Json& node,
                                               const Pointer& at);
    };

    const BehaviourEntry* FindBehaviour(std::string_view name) const;
    // Null for a behaviour of a type content cannot name.
    const BehaviourEntry* EntryOf(const Behaviour& behaviour) const;
    const InstallerEntry* FindAssetInstaller(std::string_view name) const;
    void CheckName(const std::string& name, bool taken) const;

    std::map<std::string, BehaviourEntry, std::less<>> _behaviours;
    std::unordered_map<const BehaviourType*, const BehaviourEntry*> _byType;
    std::map<std::string, InstallerEntry, std::less<>> _installers;
    std::map<int, std::string> _requiredScenes;
};

template <class B>
void TypeRegistry::AddBehaviour(std::string name) {
    static_assert(std::is_base_of_v<Behaviour, B>, "a behaviour type derives from Behaviour");
    static_assert(std::is_default_constructible_v<B>, "content makes behaviours with B()");
    const BehaviourType& type = TypeOf<B>();
    CheckName(name, _behaviours.contains(name));
    if (_byType.contains(&type))
        throw Misuse("behaviour type " + TypeName<B>() + " is registered twice; register it once");
    BehaviourEntry entry{
        &type,
        [](Behaviour& behaviour, FieldReader& reader, const Json& node, const Pointer& at) {
            reader.ReadFields(static_cast<B&>(behaviour), node, at, {"type", "enabled"});
        },
        [](Behaviour& behaviour, di::Container& container) {
            container.Inject(static_cast<B&>(behaviour));
        },
        di::Container::InjectedTypes<B>()};
    const auto added = _behaviours.emplace(std::move(name), entry).first;
    _byType.emplace(&type, &added->second);
}

template <class I>
void TypeRegistry::AddAssetInstaller(std::string name) {
    static_assert(std::is_base_of_v<di::Installer, I>,
                  "an asset installer derives from di::Installer");
    static_assert(std::is_default_constructible_v<I>, "content makes asset installers with I()");
    static_assert(!detail::RefersToSceneObjects<I>(),
                  "an asset installer cannot hold references to scene objects");
    CheckName(name, _installers.contains(name));
    InstallerEntry entry{[](FieldReader& reader, const Json& node,
                            const Pointer& at) -> std::unique_ptr<di::Installer> {
        auto installer = std::make_unique<I>();
        reader.ReadFields(*installer, node, at, {"type"});
        return installer;
    }};
    _installers.emplace(std::move(name), entry);
}

}  // namespace engine
