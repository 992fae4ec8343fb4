#pragma once

#include <tuple>

#include "engine/scene/Live.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneObject.h"

namespace knitting {

// The colour picker.
class ColorSelector {
public:
    struct UISettings {
        engine::Live<engine::SceneObject> SelectorPanel;

        static constexpr auto Fields() {
            return std::tuple{engine::Field("SelectorPanel", &UISettings::SelectorPanel)};
        }
    };
};

}  // namespace knitting
