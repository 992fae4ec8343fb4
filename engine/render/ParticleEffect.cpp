/*
 * Keeps a playing flag and a start count; enabling may call Play by itself, and disabling goes
 * through Stop.
 */
#include "engine/render/ParticleEffect.h"

namespace engine {

void ParticleEffect::Play() {
    _playing = true;
    // Replaying a running effect counts as another start.
    ++_playCount;
}

void ParticleEffect::Stop() {
    _playing = false;
}

bool ParticleEffect::IsPlaying() const {
    return _playing;
}

int ParticleEffect::PlayCount() const {
    return _playCount;
}

void ParticleEffect::OnEnable() {
    if (_playOnActivation) Play();
}

void ParticleEffect::OnDisable() {
    Stop();
}

}  // namespace engine
