/*
 * Turns a list of state names into one content requirement per name, each with its own message, so
 * several missing states are told apart.
 */
#include "game/gameplay/StateCheck.h"

#include <string>

#include "engine/render/AnimationStateMachine.h"

namespace knitting {

void RequireStates(const engine::AnimationStateMachine* machine,
                   std::initializer_list<std::string_view> states, int layer,
                   std::string_view field, engine::ContentCheck& check) {
    // Layer 0 yields " on layer 0"; -1 adds nothing.
    const std::string where = layer >= 0 ? " on layer " + std::to_string(layer) : "";
    for (std::string_view state : states) {
        const std::string needed = "needs an animation state machine with the state \"" +
                                   std::string(state) + "\"" + where + ", which the game plays";
        // The null test short-circuits, so a missing machine fails every listed state without
        // being dereferenced.
        check.Require(machine && machine->HasState(state, layer), field, needed);
    }
}

}  // namespace knitting
