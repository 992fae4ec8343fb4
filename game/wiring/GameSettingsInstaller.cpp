/*
 * Binds the records of the settings asset into a scene's container, so that they can be injected
 * by type, and checks the level table while content loads. The check works on scene prototypes and
 * leaves the fit itself to the level flow and the ring stack found there.
 */
#include "game/wiring/GameSettingsInstaller.h"

#include <algorithm>

#include "engine/content/Content.h"
#include "engine/di/Container.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/gameplay/KnitterRingController.h"

namespace knitting {

void GameSettingsInstaller::Validate(const GameSettingsInstaller& installer,
                                     engine::ContentCheck& check) {
    // Without content being loaded there are no scenes to compare the table with, so the check
    // ends here and reports nothing.
    const engine::Content* content = check.Loading();
    if (!content) return;
    const std::vector<LevelController::LevelData>& levels = installer._gameSettings.LevelDatas;
    constexpr std::string_view table = "_gameSettings/LevelDatas";
    for (int i = 0; i < content->SceneCount(); ++i) {
        const std::vector<engine::di::Installer*> takers = content->AssetInstallers(i);
        // Matched by address: only a scene that lists this very installer is checked, so a scene
        // with another settings asset is not held to this table.
        if (std::find(takers.begin(), takers.end(), &installer) == takers.end()) continue;
        for (const auto& root : content->ScenePrototype(i).Roots()) {
            for (const auto& flow : root->GetAllInChildren<LevelController>())
                flow->CheckLevelTable(levels, table, check);
            for (const auto& stack : root->GetAllInChildren<KnitterRingController>())
                stack->CheckLevelTable(levels, table, check);
        }
    }
}

void GameSettingsInstaller::InstallBindings(engine::di::Container& container) {
    InstallGameSettings(container);
    InstallMiscSettings(container);
}

void GameSettingsInstaller::InstallGameSettings(engine::di::Container& container) {
    container.BindInstance(_gameSettings.LevelDatas);
    container.BindInstance(_gameSettings.UIObjectControllerSettings);
    container.BindInstance(_gameSettings.MechanicIndicatorSettings);
}

void GameSettingsInstaller::InstallMiscSettings(engine::di::Container& container) {
    container.BindInstance(_misc.ParticleSettings);
}

}  // namespace knitting
