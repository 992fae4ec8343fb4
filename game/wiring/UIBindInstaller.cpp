/*
 * Binds the four interface controllers and the records of scene references that belong with them.
 */
#include "game/wiring/UIBindInstaller.h"

#include "engine/di/Container.h"
#include "engine/events/EventBus.h"
#include "engine/scene/Scene.h"
#include "game/state/GameObservables.h"

namespace knitting {

void UIBindInstaller::InstallBindings(engine::di::Container& container) {
    InstallUIBindings(container);
    InstallSettingsInstances(container);
}

void UIBindInstaller::InstallUIBindings(engine::di::Container& container) {
    container.BindLifecycle<UIManager>();
    container.BindLifecycle<ColorSelector>();
    container.BindLifecycle<UIObjectController>();
    container.BindLifecycle<MechanicIndicator>();
}

void UIBindInstaller::InstallSettingsInstances(engine::di::Container& container) {
    container.BindInstance(settings.UIBase);
    container.BindInstance(settings.ColorSelector);
    // This is the UISettings record; GameSettingsInstaller binds the separate Settings type of the
    // same class, so the two do not collide. The same holds for MechanicIndicator below.
    container.BindInstance(settings.UIObjectController);
    container.BindInstance(settings.MechanicIndicator);
}

}  // namespace knitting
