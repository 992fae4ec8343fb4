/*
 * Plays effects on request and keeps one clone per kind in a map. PlayParticle replays the clone
 * it finds there; otherwise it gets the template from TemplateOf, then clones, records, places and
 * starts it.
 */
#include "game/presentation/ParticleManager.h"

#include "engine/content/Template.h"
#include "engine/events/EventBus.h"
#include "engine/math/Vector.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleEffect.h"
#include "engine/scene/Clone.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/state/Signals.h"

namespace knitting {

ParticleManager::ParticleManager(Settings& settings, engine::EventBus& eventBus,
                                 engine::Scene& scene)
    : _settings(settings), _eventBus(eventBus), _scene(scene) {}

void ParticleManager::Initialize() {
    _eventBus.Subscribe<SignalPlayParticle>(
        [this](const SignalPlayParticle& signal) { PlayParticle(signal.ParticleType); });
}

void ParticleManager::PlayParticle(ParticleType type) {
    if (type == ParticleType::NONE) return;

    if (const auto made = _particleSystems.find(type); made != _particleSystems.end()) {
        // An entry whose handle is empty still counts as made: the request plays nothing and no
        // second clone replaces it.
        if (made->second) made->second->Play();
        return;
    }

    // Everything the first request needs is looked at before anything is made.
    const engine::Template* particleTemplate = TemplateOf(type);
    if (!particleTemplate || !particleTemplate->Root().Get<engine::ParticleEffect>()) return;
    const engine::Live<engine::Camera> camera = engine::Camera::Main(_scene);
    if (!camera) return;

    engine::SceneObject& clone = engine::Clone(particleTemplate->Root(), _scene);
    // Used below without a test, since the template's root was already checked for the effect.
    const engine::Live<engine::ParticleEffect> effect = clone.Get<engine::ParticleEffect>();
    _particleSystems.emplace(type, effect);
    clone.Transform().SetLocalScale(engine::Vec3{3.0f});
    // The middle of the viewport at depth 0. If that is (0, 1, 0) and forward is (0, 0, 1), the
    // effect stands at (0, 1, 8).
    const engine::Vec3 p = camera->ViewportToWorld({0.5f, 0.5f, 0.0f});
    const engine::Vec3 f = camera->Transform().Forward();
    clone.Transform().SetPosition(p + 8.0f * f);
    effect->Play();
}

const engine::Template* ParticleManager::TemplateOf(ParticleType type) const {
    // Wide, so that no integer that arrives as a kind overflows on the way to an index.
    const std::int64_t index = static_cast<std::int64_t>(type) - 1;
    const auto& templates = _settings.ParticleSystems;
    // With one template, FINISH (1) gives index 0, and a kind of 2 gives index 1, which is past
    // the end and returns null.
    if (index < 0 || index >= static_cast<std::int64_t>(templates.size())) return nullptr;
    return templates[static_cast<std::size_t>(index)];
}

}  // namespace knitting
