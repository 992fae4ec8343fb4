#pragma once

#include <cstdint>
#include <tuple>
#include <vector>

#include "engine/di/Dependencies.h"
#include "engine/scene/Live.h"
#include "engine/scene/Reflect.h"
#include "engine/vibration/HapticType.h"

namespace engine {
class AudioSource;
class EventBus;
class Scene;
class VibrationService;
struct AudioClip;
}  // namespace engine

namespace knitting {

// The sound-and-vibration player: plays a clip by kind on the main camera's audio source, and a
// vibration pattern through the device's vibration service, for each ISignalPlaySound and
// ISignalPlayHaptic that reaches it. No installer registers it and the game's bus declares
// neither contract, so it never runs in play.
//
// A sound it cannot play does nothing: NONE, a kind without a clip, no audio source on the main
// camera's object when it was initialised.
class AudioAndHapticManager {
public:
    enum class AudioType : std::int32_t { NONE = 0, COLLECT = 1, REMOVE = 2 };

    struct Settings {
        // Entry k is the clip of kind k + 1.
        std::vector<const engine::AudioClip*> AudioClips;

        static constexpr auto Fields() {
            return std::tuple{engine::Field("AudioClips", &Settings::AudioClips)};
        }
    };

    // Takes the audio source, then subscribes to both contracts; they must be declared on the
    // bus (as ContractSignal<ISignalPlayHaptic> and ContractSignal<ISignalPlaySound>).
    void Initialize();

private:
    friend class engine::di::Container;
    using Dependencies = engine::di::Dependencies<engine::EventBus, Settings, engine::Scene,
                                                  engine::VibrationService>;
    AudioAndHapticManager(engine::EventBus& eventBus, Settings& settings, engine::Scene& scene,
                          engine::VibrationService& vibrationService);

    void GetAudioSource();
    void SubscribeSignals();
    void PlaySound(AudioType audioType);
    void PlayHaptic(engine::HapticType hapticType);
    // Entry `audioType` - 1 of AudioClips, or null.
    const engine::AudioClip* ClipOf(AudioType audioType) const;

    engine::EventBus& _eventBus;
    Settings& _settings;
    // Where the main camera is looked up.
    engine::Scene& _scene;
    engine::VibrationService& _vibrationService;
    // Plays every sound; taken once, in Initialize.
    engine::Live<engine::AudioSource> _audioSource;
};

}  // namespace knitting
