#pragma once

#include <cstdint>

#include "engine/math/Color.h"

namespace engine {
class Material;
}

namespace knitting {

// Switches a material between opaque and transparent rendering, by the blend properties and
// keywords its shader reads.
struct ShaderExtensions {
    enum class BlendMode : std::int32_t { Opaque = 0, Transparent = 1 };

    // Changes `sharedMaterial` in place, so every object sharing it changes too.
    // - Transparent: the main colour's red, green and blue with alpha 0.3, depth writing off,
    //   the transparent queue. `color` is not used.
    // - Opaque: `color`, all four channels, depth writing on, the shader's own queue.
    // Any other mode changes nothing.
    static void ChangeRenderMode(engine::Material& sharedMaterial, BlendMode blendMode,
                                 engine::Color color = {});
};

}  // namespace knitting
