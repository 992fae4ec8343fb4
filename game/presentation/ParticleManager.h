#pragma once

#include <cstdint>
#include <tuple>
#include <vector>

#include "engine/scene/Reflect.h"

namespace engine {
class Template;
}

namespace knitting {

// The effect player.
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
};

}  // namespace knitting
