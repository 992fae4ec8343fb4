#pragma once

#include <tuple>

#include "engine/scene/Live.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneObject.h"

namespace knitting {

// The screen manager.
class UIManager {
public:
    struct BaseSettings {
        engine::Live<engine::SceneObject> PreGameUI;
        engine::Live<engine::SceneObject> InGameUI;
        engine::Live<engine::SceneObject> FailUI;
        engine::Live<engine::SceneObject> FinishUI;

        static constexpr auto Fields() {
            using engine::Field;
            return std::tuple{Field("PreGameUI", &BaseSettings::PreGameUI),
                              Field("InGameUI", &BaseSettings::InGameUI),
                              Field("FailUI", &BaseSettings::FailUI),
                              Field("FinishUI", &BaseSettings::FinishUI)};
        }
    };
};

}  // namespace knitting
