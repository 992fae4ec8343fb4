#pragma once

#include "engine/scene/Behaviour.h"

namespace engine {

// A particle effect. Play restarts it from the start; with `playOnActivation` authored it plays
// whenever its object becomes active.
class ParticleEffect : public Behaviour {
public:
    void Play();
    void Stop();
    bool IsPlaying() const;
    int PlayCount() const;  // how often it was started, for tests and tools
};

}  // namespace engine
