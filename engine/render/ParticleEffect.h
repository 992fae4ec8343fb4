#pragma once

#include <span>
#include <tuple>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Reflect.h"

namespace engine {

// A particle effect. Play restarts it from the start; with `playOnActivation` authored it plays
// whenever its object becomes active. It plays for `duration` seconds of game time, until it is
// stopped, or until its object leaves active-in-hierarchy (or it is disabled).
//
// While it plays it shows `count` particles, each spawned at its own moment of the first
// `duration - lifetime` seconds, flying from the object's origin in its own direction at up to
// `speed` units a second, and fading from `startColor` to `endColor` and out over `lifetime`.
// Where each particle is follows from the time since the start and a fixed seed alone, so the
// drawing of any frame reads the effect and never changes it.
//
// Authored, all optional: "playOnActivation", "count", "duration", "lifetime", "speed",
// "size", "startColor", "endColor".
class ParticleEffect : public Behaviour {
public:
    // One particle where the effect stands, in the effect object's local space.
    struct Particle {
        Vec3 position{0.0f};
        float size = 0.0f;
        Color color;
    };

    void Play();
    void Stop();
    bool IsPlaying() const;
    int PlayCount() const;  // how often it was started, for tests and tools

    int Count() const { return _count; }
    // The live particles `elapsed` seconds after the start, into `out` (at most Count() of
    // them); returns how many.
    int ParticlesAt(double elapsed, std::span<Particle> out) const;
    // Seconds of game time since it last started.
    double Elapsed() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct engine::Reflect;
    static constexpr auto Fields() {
        constexpr FieldOptions optional{.optional = true};
        return std::tuple{
            engine::Field("playOnActivation", &ParticleEffect::_playOnActivation, optional),
            engine::Field("count", &ParticleEffect::_count, optional),
            engine::Field("duration", &ParticleEffect::_duration, optional),
            engine::Field("lifetime", &ParticleEffect::_lifetime, optional),
            engine::Field("speed", &ParticleEffect::_speed, optional),
            engine::Field("size", &ParticleEffect::_size, optional),
            engine::Field("startColor", &ParticleEffect::_startColor, optional),
            engine::Field("endColor", &ParticleEffect::_endColor, optional)};
    }
    static void Validate(const ParticleEffect& effect, ContentCheck& check);

    bool _playOnActivation = false;
    int _count = 40;
    float _duration = 2.0f;
    float _lifetime = 1.2f;
    float _speed = 2.5f;
    float _size = 0.12f;
    Color _startColor{1.0f, 0.85f, 0.3f, 1.0f};
    Color _endColor{1.0f, 0.35f, 0.6f, 1.0f};

    bool _playing = false;
    int _playCount = 0;
    double _startedAt = 0.0;
};

}  // namespace engine
