#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/CloneMap.h"
#include "engine/scene/Reflect.h"

namespace engine {

// What the scene knows of a behaviour's type: how to make a fresh one and how to copy its
// authored fields onto another, which is all a clone receives.
struct BehaviourType {
    std::string name;
    std::unique_ptr<Behaviour> (*create)();
    void (*copyFields)(Behaviour& copy, const Behaviour& source, const CloneMap& map);
    // Which frame callbacks the type has of its own; the scene calls only those.
    bool starts = true;
    bool updates = true;
    bool lateUpdates = true;
};

template <class F>
void CopyField(F& copy, const F& source, const CloneMap& map);

template <class T>
void CopyFields(T& copy, const T& source, const CloneMap& map) {
    std::apply(
        [&](const auto&... field) {
            (CopyField(copy.*(field.member), source.*(field.member), map), ...);
        },
        Reflect::Fields<T>());
}

template <class T>
struct IsLive : std::false_type {};
template <class T>
struct IsLive<Live<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class F>
void CopyField(F& copy, const F& source, const CloneMap& map) {
    if constexpr (IsLive<F>::value) {
        copy = map.Remap(source);
    } else if constexpr (IsVector<F>::value) {
        copy.resize(source.size());
        for (std::size_t i = 0; i < source.size(); ++i) CopyField(copy[i], source[i], map);
    } else if constexpr (Reflect::HasFields<F>) {
        copy = source;
        CopyFields(copy, source, map);
    } else {
        copy = source;
    }
}

// A type whose clones need more than its authored fields (a renderer's own material) declares
// `void CopyRuntimeState(const T& source)`; cloning calls it after the fields are copied.
template <class T>
const BehaviourType& TypeOf() {
    static_assert(std::is_base_of_v<Behaviour, T>);
    static const BehaviourType type{
        TypeName<T>(),
        []() -> std::unique_ptr<Behaviour> { return std::make_unique<T>(); },
        [](Behaviour& copy, const Behaviour& source, const CloneMap& map) {
            T& to = static_cast<T&>(copy);
            const T& from = static_cast<const T&>(source);
            CopyFields(to, from, map);
            if constexpr (requires { to.CopyRuntimeState(from); }) to.CopyRuntimeState(from);
        },
        Behaviour::Starts<T>(),
        Behaviour::Updates<T>(),
        Behaviour::LateUpdates<T>()};
    return type;
}

}  // namespace engine
