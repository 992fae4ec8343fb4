#pragma once

#include <tuple>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Reflect.h"

namespace engine {

struct AudioClip;

// A source that plays one clip at a time. Headless, nothing is heard and a clip has no length:
// it plays until it is stopped or replaced, or its source is disabled or leaves
// active-in-hierarchy.
//
// Authored: "clip", a clip id of the settings asset (optional).
class AudioSource : public Behaviour {
public:
    // Null when it has none.
    const AudioClip* Clip() const { return _clip; }
    // A different clip stops the one playing; the same clip changes nothing.
    void SetClip(const AudioClip* clip);

    // Plays the clip from its start, stopping it first if it is still playing. Without a clip,
    // or while the source is not active and enabled, it is a reported misuse that does nothing.
    void Play();
    void Stop();
    bool IsPlaying() const { return _playing; }
    // Seconds of game time since the clip playing now started; 0 when none plays.
    double Time() const;
    int PlayCount() const { return _playCount; }  // how often a clip was started, for tools

protected:
    void OnDisable() override;

private:
    friend struct engine::Reflect;
    static constexpr auto Fields() {
        return std::tuple{engine::Field("clip", &AudioSource::_clip, {.optional = true})};
    }

    const AudioClip* _clip = nullptr;
    bool _playing = false;
    double _startedAt = 0.0;
    int _playCount = 0;
};

}  // namespace engine
