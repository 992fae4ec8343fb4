#pragma once

#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

#include "engine/di/Dependencies.h"
#include "engine/scene/Live.h"
#include "engine/scene/Reflect.h"

namespace engine {
class EventBus;
class ParticleEffect;
class Scene;
class Template;
}  // namespace engine

namespace knitting {

// The effect player. Each SignalPlayParticle plays an effect of its kind 8 units straight ahead
// of the main camera. The first request of a kind clones the kind's template there; later
// requests replay that one instance where it stands, wherever the camera has gone since.
//
// A request it cannot serve does nothing: NONE, a kind without a template, a template whose
// root carries no particle effect, a scene without a main camera. Nothing is cloned then, so a
// later request may still make the instance.
class ParticleManager {
public:
    enum class ParticleType : std::int32_t { NONE = 0, FINISH = 1 };

    struct Settings {
        // Entry k is the template of kind k + 1.
        std::vector<const engine::Template*> ParticleSystems;

        static constexpr auto Fields() {
            return std::tuple{engine::Field("ParticleSystems", &Settings::ParticleSystems)};
        }
    };

    // Subscribes to SignalPlayParticle.
    void Initialize();

private:
    friend class engine::di::Container;
    using Dependencies = engine::di::Dependencies<Settings, engine::EventBus, engine::Scene>;
    ParticleManager(Settings& settings, engine::EventBus& eventBus, engine::Scene& scene);

    void PlayParticle(ParticleType type);
    // Entry `type` - 1 of ParticleSystems, or null.
    const engine::Template* TemplateOf(ParticleType type) const;

    Settings& _settings;
    engine::EventBus& _eventBus;
    // Where the clones go, at the top level, and where the main camera is looked up.
    engine::Scene& _scene;
    // Only ever grows: an entry is never removed or replaced. The effects belong to the scene.
    std::map<ParticleType, engine::Live<engine::ParticleEffect>> _particleSystems;
};

}  // namespace knitting
