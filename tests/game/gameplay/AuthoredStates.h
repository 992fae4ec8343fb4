#pragma once

#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/render/AnimationStateMachine.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "tests/game/gameplay/GameplayHarness.h"

namespace knitting::testing {

// One state as content authors it: a length in seconds, a looping flag, the state that follows
// when it ends (empty: it stays current).
struct AuthoredState {
    AuthoredState(std::string stateName, float seconds = 1.0f, bool loops = false,
                  std::string nextState = {})
        : name(std::move(stateName)), length(seconds), loop(loops), next(std::move(nextState)) {}

    std::string name;
    float length;
    bool loop;
    std::string next;
};

namespace detail {
template <class Info>
struct AuthoredType;
template <class T, class F>
struct AuthoredType<engine::FieldInfo<T, F>> {
    using type = F;
};
// The state machine's authored layer list, whose record types are its own.
using AuthoredLayers = typename AuthoredType<std::remove_cvref_t<decltype(std::get<0>(
    engine::Reflect::Fields<engine::AnimationStateMachine>()))>>::type;
}  // namespace detail

// Adds a state machine to `object` with these layers (layer i named "Layer i"), as content
// would; the first state of each layer is current from creation.
inline engine::AnimationStateMachine& AddStateMachine(
    engine::SceneObject& object, const std::vector<std::vector<AuthoredState>>& layers) {
    detail::AuthoredLayers authored(layers.size());
    for (std::size_t i = 0; i < layers.size(); ++i) {
        authored[i].name = "Layer " + std::to_string(i);
        for (const AuthoredState& state : layers[i]) {
            auto& added = authored[i].states.emplace_back();
            added.name = state.name;
            added.length = state.length;
            added.loop = state.loop;
            added.next = state.next;
        }
    }
    auto& machine = object.Add<engine::AnimationStateMachine>();
    Author(machine, "layers", authored);
    return machine;
}

}  // namespace knitting::testing
