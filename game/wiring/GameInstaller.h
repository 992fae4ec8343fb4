#pragma once

#include "engine/di/Installer.h"
#include "engine/scene/Behaviour.h"

namespace knitting {

// The game scene's installer of the state holders, the level progress and the effect player.
class GameInstaller : public engine::Behaviour, public engine::di::Installer {
public:
    void InstallBindings(engine::di::Container& container) override;

private:
    void InstallMainBehaviors(engine::di::Container& container);
    void InstallUtilities(engine::di::Container& container);
    void InstallPlayerSettings();
};

}  // namespace knitting
