#include "game/wiring/UIBindInstaller.h"

#include "engine/di/Container.h"

namespace knitting {

void UIBindInstaller::InstallBindings(engine::di::Container& container) {
    InstallUIBindings(container);
    InstallSettingsInstances(container);
}

void UIBindInstaller::InstallUIBindings(engine::di::Container&) {}

void UIBindInstaller::InstallSettingsInstances(engine::di::Container& container) {
    container.BindInstance(settings.UIBase);
    container.BindInstance(settings.ColorSelector);
    container.BindInstance(settings.UIObjectController);
    container.BindInstance(settings.MechanicIndicator);
}

}  // namespace knitting
