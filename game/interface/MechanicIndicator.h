#pragma once

#include <tuple>

#include "engine/scene/Live.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneObject.h"

namespace engine {
struct Picture;
}

namespace knitting {

// The step indicator.
class MechanicIndicator {
public:
    struct UISettings {
        // Its children 0, 1 and 2 are the step icons.
        engine::Live<engine::SceneObject> StepParent;

        static constexpr auto Fields() {
            return std::tuple{engine::Field("StepParent", &UISettings::StepParent)};
        }
    };

    struct Settings {
        const engine::Picture* ActiveStepImage = nullptr;
        const engine::Picture* InactiveStepImage = nullptr;

        static constexpr auto Fields() {
            using engine::Field;
            return std::tuple{Field("ActiveStepImage", &Settings::ActiveStepImage),
                              Field("InactiveStepImage", &Settings::InactiveStepImage)};
        }
    };
};

}  // namespace knitting
