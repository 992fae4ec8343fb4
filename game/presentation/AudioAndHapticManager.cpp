/*
 * Turns two bus contracts into output: a sound request plays a clip through one audio source, a
 * haptic request goes on to the vibration service. Initialize looks up the source before it
 * subscribes, so the handlers find that lookup done. A sound kind passes through ClipOf, which
 * gives a list entry or null, and PlaySound drops the request on null.
 */
#include "game/presentation/AudioAndHapticManager.h"

#include "engine/events/EventBus.h"
#include "engine/render/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/vibration/VibrationService.h"
#include "game/state/SignalContracts.h"

namespace knitting {

AudioAndHapticManager::AudioAndHapticManager(engine::EventBus& eventBus, Settings& settings,
                                             engine::Scene& scene,
                                             engine::VibrationService& vibrationService)
    : _eventBus(eventBus),
      _settings(settings),
      _scene(scene),
      _vibrationService(vibrationService) {}

void AudioAndHapticManager::Initialize() {
    GetAudioSource();
    SubscribeSignals();
}

void AudioAndHapticManager::GetAudioSource() {
    const engine::Live<engine::Camera> camera = engine::Camera::Main(_scene);
    // Without a main camera the handle is left empty, which PlaySound tests; a camera that becomes
    // the main one later is not picked up.
    _audioSource =
        camera ? camera->Object().Get<engine::AudioSource>() : engine::Live<engine::AudioSource>{};
}

void AudioAndHapticManager::SubscribeSignals() {
    _eventBus.Subscribe<ContractSignal<ISignalPlayHaptic>>(
        [this](const ContractSignal<ISignalPlayHaptic>& signal) {
            PlayHaptic(signal.get().HapticType());
        });
    _eventBus.Subscribe<ContractSignal<ISignalPlaySound>>(
        [this](const ContractSignal<ISignalPlaySound>& signal) {
            PlaySound(signal.get().AudioType());
        });
}

void AudioAndHapticManager::PlaySound(AudioType audioType) {
    const engine::AudioClip* clip = ClipOf(audioType);
    // A list entry may itself be null, so the pointer is tested here although ClipOf has checked
    // the range.
    if (!clip || !_audioSource) return;
    _audioSource->SetClip(clip);
    // One source for every sound: a clip still playing stops and this one starts over it.
    _audioSource->Play();
}

void AudioAndHapticManager::PlayHaptic(engine::HapticType hapticType) {
    _vibrationService.Play(hapticType, {.fallBackToPlainVibration = false,
                                        .rumbleControllers = false,
                                        .controllerId = -1,
                                        .host = {}});
}

const engine::AudioClip* AudioAndHapticManager::ClipOf(AudioType audioType) const {
    // Wide, so that no integer that arrives as a kind overflows on the way to an index.
    const std::int64_t index = static_cast<std::int64_t>(audioType) - 1;
    const auto& clips = _settings.AudioClips;
    // With two clips, COLLECT (1) gives index 0 and REMOVE (2) index 1, while NONE gives -1 and a
    // kind of 3 gives 2, both outside the list.
    if (index < 0 || index >= static_cast<std::int64_t>(clips.size())) return nullptr;
    return clips[static_cast<std::size_t>(index)];
}

}  // namespace knitting
