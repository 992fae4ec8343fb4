/*
 * Declares a behaviour that is also an installer, so the interface references can be authored on a
 * scene object. Loading fills the settings record through the two Fields() tuples, and
 * InstallBindings then binds the controllers and the four parts of the record.
 */
#pragma once

#include <tuple>

#include "engine/di/Installer.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Reflect.h"
#include "game/interface/ColorSelector.h"
#include "game/interface/MechanicIndicator.h"
#include "game/interface/UIManager.h"
#include "game/interface/UIObjectController.h"

namespace knitting {

// The game scene's installer of the interface controllers and their scene references.
class UIBindInstaller : public engine::Behaviour, public engine::di::Installer {
public:
    void InstallBindings(engine::di::Container& container) override;

private:
    struct UISettings {
        knitting::UIManager::BaseSettings UIBase;
        // The knitting:: qualifier is needed here and on the neighbouring members: a member named
        // like its class hides the class name inside this struct.
        knitting::ColorSelector::UISettings ColorSelector;
        knitting::UIObjectController::UISettings UIObjectController;
        knitting::MechanicIndicator::UISettings MechanicIndicator;

        static constexpr auto Fields() {
            using engine::Field;
            return std::tuple{Field("UIBase", &UISettings::UIBase),
                              Field("ColorSelector", &UISettings::ColorSelector),
                              Field("UIObjectController", &UISettings::UIObjectController),
                              Field("MechanicIndicator", &UISettings::MechanicIndicator)};
        }
    };

    void InstallUIBindings(engine::di::Container& container);
    void InstallSettingsInstances(engine::di::Container& container);

    friend struct engine::Reflect;
    static constexpr auto Fields() {
        // The whole record sits under the one content key "settings".
        return std::tuple{engine::Field("settings", &UIBindInstaller::settings)};
    }

    UISettings settings;
};

}  // namespace knitting
