#pragma once

#include "engine/di/Installer.h"

namespace engine {
class EventBus;
}

namespace knitting {

// Installs the scene's event bus and declares the nine events on it.
class GameSignalsInstaller : public engine::di::Installer {
public:
    void InstallBindings(engine::di::Container& container) override;

private:
    void InstallMainSignal(engine::EventBus& bus);
    void InstallUtiliesSignal(engine::EventBus& bus);
};

}  // namespace knitting
