#pragma once

#include <tuple>

#include "engine/di/Dependencies.h"
#include "engine/scene/Live.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Text.h"

namespace engine {
class Scene;
}

namespace knitting {

// The level label: writes "Level " and the active scene's index into a text label, once, when
// it is initialised. No installer registers it, so the game never shows it.
class LevelTextManager {
public:
    struct Settings {
        engine::Live<engine::Text> LevelText;

        static constexpr auto Fields() {
            return std::tuple{engine::Field("LevelText", &Settings::LevelText)};
        }
    };

    using Dependencies = engine::di::Dependencies<Settings, engine::Scene>;
    LevelTextManager(const Settings& settings, engine::Scene& scene);

    // A missing or destroyed label is a Misuse naming the field; nothing is written then.
    void Initialize();

private:
    void SetTextToCurrentLevel();

    const Settings& _settings;
    engine::Scene& _scene;
};

}  // namespace knitting
