/*
 * Binds the game scene's shared classes in three steps: the signals with their event bus, the
 * state holders, then the level saver and the particle manager.
 */
#include "game/wiring/GameInstaller.h"

#include "engine/di/Container.h"
#include "engine/events/EventBus.h"
#include "engine/scene/Scene.h"
#include "game/presentation/ParticleManager.h"
#include "game/state/GameObservables.h"
#include "game/state/GameStateManager.h"
#include "game/state/LevelSaveManager.h"
#include "game/state/MechanicManager.h"
#include "game/wiring/GameSignalsInstaller.h"

namespace knitting {

void GameInstaller::InstallBindings(engine::di::Container& container) {
    // Goes first, so the bus and its declared events are in the container before the classes below
    // are bound.
    container.Install<GameSignalsInstaller>();
    InstallMainBehaviors(container);
    InstallUtilities(container);
}

void GameInstaller::InstallMainBehaviors(engine::di::Container& container) {
    container.BindClassAndLifecycle<GameStateManager>();
    container.BindClass<GameObservables>();
    container.BindClass<MechanicManager>();
}

void GameInstaller::InstallUtilities(engine::di::Container& container) {
    container.BindLifecycle<LevelSaveManager>();
    container.BindLifecycle<ParticleManager>();
}

void GameInstaller::InstallPlayerSettings() {}

}  // namespace knitting
