#pragma once

#include <tuple>

#include "engine/scene/Live.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneObject.h"

namespace engine {
class Template;
}

namespace knitting {

// The object strip.
class UIObjectController {
public:
    struct UISettings {
        // The parent of the object buttons; it holds nothing else.
        engine::Live<engine::SceneObject> ButtonParent;

        static constexpr auto Fields() {
            return std::tuple{engine::Field("ButtonParent", &UISettings::ButtonParent)};
        }
    };

    struct Settings {
        const engine::Template* ObjectButtonTemplate = nullptr;

        static constexpr auto Fields() {
            return std::tuple{
                engine::Field("ObjectButtonTemplate", &Settings::ObjectButtonTemplate)};
        }
    };
};

}  // namespace knitting
