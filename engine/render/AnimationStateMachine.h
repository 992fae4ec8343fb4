#pragma once

#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Behaviour.h"

namespace engine {

// Authored layers of named states; each state has a length in seconds, a looping flag, and the
// state that follows when it ends (empty: it stays, its normalised time growing past 1).
// The scene's state-machine scheduler advances every active one once a frame, after the
// per-frame callbacks; a state played in a frame first advances in the next one.
class AnimationStateMachine : public Behaviour {
public:
    static constexpr float NoStartTime = -std::numeric_limits<float>::infinity();

    // With the defaults (layer -1: the first layer holding the state; no start time): a state
    // that is already current goes on; any other starts from 0. With a start time, the state
    // (re)starts from that normalised time even if it is current. A name no layer holds is a
    // reported misuse that does nothing.
    void Play(std::string_view state, int layer = -1, float normalizedTime = NoStartTime);
    // Time in the current state of `layer` / its length.
    float NormalizedTime(int layer) const;
    const std::string& CurrentState(int layer) const;
};

}  // namespace engine
