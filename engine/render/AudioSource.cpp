/*
 * Tracks playback with a flag and the scene clock reading taken at Play. Elapsed time is worked
 * out on request, so nothing here runs per frame.
 */
#include "engine/render/AudioSource.h"

#include "engine/render/detail/MisuseReport.h"
#include "engine/scene/Scene.h"
#include "engine/time/Clock.h"

namespace engine {

void AudioSource::SetClip(const AudioClip* clip) {
    if (clip == _clip) return;
    Stop();
    _clip = clip;
}

void AudioSource::Play() {
    if (!_clip) return detail::ReportMisuse("AudioSource::Play on a source without a clip");
    if (!IsActiveAndEnabled())
        return detail::ReportMisuse(
            "AudioSource::Play on a source that is not active and enabled; activate it first");
    _playing = true;
    // Overwriting the start is what restarts a playing clip: started at 3.0 and replayed at 5.0,
    // Time counts from 0 again.
    _startedAt = GetScene().Time().Now();
    ++_playCount;
}

void AudioSource::Stop() {
    _playing = false;
}

double AudioSource::Time() const {
    return _playing ? GetScene().Time().Now() - _startedAt : 0.0;
}

void AudioSource::OnDisable() {
    Stop();
}

}  // namespace engine
