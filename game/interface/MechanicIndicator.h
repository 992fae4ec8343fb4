#pragma once

#include <tuple>

#include "engine/di/Dependencies.h"
#include "engine/scene/Live.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "game/state/MechanicState.h"

namespace engine {
struct Picture;
}

namespace knitting {

class GameObservables;

// The step indicator: of its three step icons (knitting, sewing, placing) it highlights the one
// of the current level phase. A phase without an icon of its own (NONE, REQUEST, MOVE,
// COMPLETE) keeps the icon highlighted before, so at first none is. It touches only icons it
// has highlighted: one that was and no longer is shows the inactive picture, one that never was
// keeps its authored picture. Icons are found by their position under StepParent, not by name.
class MechanicIndicator {
public:
    struct UISettings {
        // Its children 0, 1 and 2 are the step icons, each carrying an image.
        engine::Live<engine::SceneObject> StepParent;

        static constexpr auto Fields() {
            return std::tuple{engine::Field("StepParent", &UISettings::StepParent)};
        }

    private:
        friend struct engine::Reflect;
        static void Validate(const UISettings& settings, engine::ContentCheck& check);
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

    MechanicIndicator(Settings& settings, UISettings& uiSettings, GameObservables& gameObservables);

    // Follows every level phase from now on, the current one (NONE) at once. The subscription
    // ends when StepParent's object is destroyed.
    void Initialize();

private:
    friend class engine::di::Container;
    using Dependencies = engine::di::Dependencies<Settings, UISettings, GameObservables>;

    void UpdateIndicator(MechanicState mechanicState);
    // The image on child `index` of StepParent; empty when that child or its image is missing.
    engine::Live<engine::Image> StepImage(int index) const;

    const Settings& _settings;
    const UISettings& _uiSettings;
    GameObservables& _gameObservables;
    // The highlighted icon's image; empty at first.
    engine::Live<engine::Image> _currentStepImage;
};

}  // namespace knitting
