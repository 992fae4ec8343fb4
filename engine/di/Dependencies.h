#pragma once

namespace engine::di {

class Container;

// The constructor parameters of a component, in order. The container passes each one as a
// reference to the single instance registered for that type:
//     friend class engine::di::Container;
//     using Dependencies = engine::di::Dependencies<TickManager, GameStateManager>;
//     GameObservables(TickManager& ticks, GameStateManager& state);
// A component without the alias is default-constructed.
template <class... Ts>
struct Dependencies {};

}  // namespace engine::di
