/*
 * Hands the settings loaded from the asset to the container as four ready-made instances.
 */
#include "game/wiring/GameSettingsInstaller.h"

#include "engine/di/Container.h"

namespace knitting {

void GameSettingsInstaller::InstallBindings(engine::di::Container& container) {
    InstallGameSettings(container);
    InstallMiscSettings(container);
}

void GameSettingsInstaller::InstallGameSettings(engine::di::Container& container) {
    // Bound as one vector, so a class asks for the whole level table and picks its entry itself.
    container.BindInstance(_gameSettings.LevelDatas);
    container.BindInstance(_gameSettings.UIObjectControllerSettings);
    container.BindInstance(_gameSettings.MechanicIndicatorSettings);
}

void GameSettingsInstaller::InstallMiscSettings(engine::di::Container& container) {
    container.BindInstance(_misc.ParticleSettings);
}

}  // namespace knitting
