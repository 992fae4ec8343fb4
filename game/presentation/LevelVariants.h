#pragma once

#include <tuple>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Live.h"
#include "engine/scene/Reflect.h"

namespace knitting {

// Content that differs by level, such as the finish confetti in the level's own yarn colours:
// `_variants` holds one object a level, and as the scene loads only the stored level's one is
// left shown.
class LevelVariants : public engine::Behaviour {
protected:
    void OnCreate() override;

private:
    friend struct engine::Reflect;
    static constexpr auto Fields() {
        return std::tuple{engine::Field("_variants", &LevelVariants::_variants)};
    }

    std::vector<engine::Live<engine::SceneObject>> _variants;
};

}  // namespace knitting
