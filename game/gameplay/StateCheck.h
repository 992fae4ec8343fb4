#pragma once

#include <initializer_list>
#include <string_view>

namespace engine {
class AnimationStateMachine;
class ContentCheck;
}  // namespace engine

namespace knitting {

// The content rule for a state machine the game plays states on by name: it exists and holds
// each of `states`, on `layer` or, with -1, on any layer. A failure is reported at `field`.
void RequireStates(const engine::AnimationStateMachine* machine,
                   std::initializer_list<std::string_view> states, int layer,
                   std::string_view field, engine::ContentCheck& check);

}  // namespace knitting
