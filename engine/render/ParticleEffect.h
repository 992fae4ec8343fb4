#pragma once

#include <tuple>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Reflect.h"

namespace engine {

// A particle effect. Play restarts it from the start; with `playOnActivation` authored it plays
// whenever its object becomes active. Headless, an effect plays until it is stopped or its
// object leaves active-in-hierarchy (or it is disabled).
class ParticleEffect : public Behaviour {
public:
    void Play();
    void Stop();
    bool IsPlaying() const;
    int PlayCount() const;  // how often it was started, for tests and tools

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct engine::Reflect;
    static constexpr auto Fields() {
        return std::tuple{engine::Field("playOnActivation", &ParticleEffect::_playOnActivation,
                                        {.optional = true})};
    }

    bool _playOnActivation = false;
    bool _playing = false;
    int _playCount = 0;
};

}  // namespace engine
