#pragma once

#include <tuple>
#include <vector>

#include "engine/di/Installer.h"
#include "engine/scene/Reflect.h"
#include "game/gameplay/LevelController.h"
#include "game/interface/MechanicIndicator.h"
#include "game/interface/UIObjectController.h"
#include "game/presentation/ParticleManager.h"

namespace knitting {

// The settings asset: the level table and the asset records of the interface and the effects.
class GameSettingsInstaller : public engine::di::Installer {
public:
    void InstallBindings(engine::di::Container& container) override;

private:
    struct GameSettings {
        // The level table, indexed by the stored level number.
        std::vector<LevelController::LevelData> LevelDatas;
        UIObjectController::Settings UIObjectControllerSettings;
        MechanicIndicator::Settings MechanicIndicatorSettings;

        static constexpr auto Fields() {
            using engine::Field;
            // A level table with two entries is refused while loading, because minCount is 3; the
            // level numbers 0, 1 and 2 therefore have an entry.
            return std::tuple{
                Field("LevelDatas", &GameSettings::LevelDatas, {.minCount = 3}),
                Field("UIObjectControllerSettings", &GameSettings::UIObjectControllerSettings),
                Field("MechanicIndicatorSettings", &GameSettings::MechanicIndicatorSettings)};
        }
    };

    struct MiscSettings {
        ParticleManager::Settings ParticleSettings;

        static constexpr auto Fields() {
            return std::tuple{engine::Field("ParticleSettings", &MiscSettings::ParticleSettings)};
        }
    };

    // The level table fits every scene that takes this asset: its level objects and ring stack.
    static void Validate(const GameSettingsInstaller& installer, engine::ContentCheck& check);
    void InstallGameSettings(engine::di::Container& container);
    void InstallMiscSettings(engine::di::Container& container);

    // Fields() is private, so the engine's reflection needs friendship to read it.
    friend struct engine::Reflect;
    static constexpr auto Fields() {
        using engine::Field;
        // The strings are keys in the content; changing one without the content makes loading
        // fail.
        return std::tuple{Field("_gameSettings", &GameSettingsInstaller::_gameSettings),
                          Field("_misc", &GameSettingsInstaller::_misc)};
    }

    GameSettings _gameSettings;
    MiscSettings _misc;
};

}  // namespace knitting
