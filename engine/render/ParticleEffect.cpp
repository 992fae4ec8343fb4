#include "engine/render/ParticleEffect.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "engine/scene/Scene.h"
#include "engine/time/Clock.h"

namespace engine {

namespace {

// The largest count authored content may ask for: enough for any burst, and a bound on what
// one frame draws.
constexpr int MaxCount = 10000;

// A fixed, well-mixed number in [0, 1) for particle `index` and channel `channel`
// (a SplitMix64 step), so every run shows the same particles.
float Random(std::uint64_t index, std::uint64_t channel) {
    std::uint64_t z = index * 0x9E3779B97F4A7C15ull + channel * 0xBF58476D1CE4E5B9ull + 1;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
}

}  // namespace

void ParticleEffect::Play() {
    _playing = true;
    ++_playCount;
    _startedAt = GetScene().Time().Now();
}

void ParticleEffect::Stop() {
    _playing = false;
}

bool ParticleEffect::IsPlaying() const {
    // Ends as every wait of the game does, in the first frame that reaches its length.
    return _playing && Elapsed() < _duration - Deadline::Tolerance;
}

int ParticleEffect::PlayCount() const {
    return _playCount;
}

double ParticleEffect::Elapsed() const {
    return GetScene().Time().Now() - _startedAt;
}

int ParticleEffect::ParticlesAt(double elapsed, std::span<Particle> out) const {
    const double emitting = std::max(0.0, static_cast<double>(_duration - _lifetime));
    const int count = std::min(_count, static_cast<int>(out.size()));
    int live = 0;
    for (int i = 0; i < count; ++i) {
        const double spawn = emitting * i / std::max(1, _count);
        const double age = elapsed - spawn;
        if (age < 0.0 || age >= _lifetime) continue;
        const auto index = static_cast<std::uint64_t>(i);
        // A direction spread evenly over the sphere, leaning upwards.
        const float z = 2.0f * Random(index, 0) - 1.0f;
        const float angle = 2.0f * std::numbers::pi_v<float> * Random(index, 1);
        const float ring = std::sqrt(1.0f - z * z);
        const Vec3 direction{ring * std::cos(angle), 0.5f + 0.5f * std::abs(z),
                             ring * std::sin(angle)};
        const float speed = _speed * (0.4f + 0.6f * Random(index, 2));
        const float t = static_cast<float>(age);
        const float through = t / _lifetime;
        Color color = Lerp(_startColor, _endColor, through);
        color.a *= 1.0f - through;
        out[static_cast<std::size_t>(live++)] = {
            .position = direction * (speed * t) + Vec3{0.0f, -0.5f * t * t, 0.0f},
            .size = _size * (0.6f + 0.8f * Random(index, 3)),
            .color = color};
    }
    return live;
}

void ParticleEffect::OnEnable() {
    if (_playOnActivation) Play();
}

void ParticleEffect::OnDisable() {
    Stop();
}

void ParticleEffect::Validate(const ParticleEffect& effect, ContentCheck& check) {
    check.Require(effect._count >= 0 && effect._count <= MaxCount, "count",
                  "must lie in 0 to " + std::to_string(MaxCount));
    check.Require(effect._duration > 0.0f, "duration", "must be positive");
    check.Require(effect._lifetime > 0.0f, "lifetime", "must be positive");
    check.Require(effect._speed >= 0.0f, "speed", "must not be negative");
    check.Require(effect._size > 0.0f, "size", "must be positive");
}

}  // namespace engine
