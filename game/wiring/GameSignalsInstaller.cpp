/*
 * Puts an event bus in the container and declares the game's signals on it, so that classes bound
 * later can share one bus.
 */
#include "game/wiring/GameSignalsInstaller.h"

#include "engine/di/Container.h"
#include "engine/events/EventBus.h"
#include "game/state/Signals.h"

namespace knitting {

void GameSignalsInstaller::InstallBindings(engine::di::Container& container) {
    container.BindClass<engine::EventBus>();
    // Works because the bus was bound on the line above; both declaring methods receive this same
    // instance.
    engine::EventBus& bus = container.Resolve<engine::EventBus>();
    InstallMainSignal(bus);
    InstallUtiliesSignal(bus);
}

void GameSignalsInstaller::InstallMainSignal(engine::EventBus& bus) {
    bus.Declare<SignalColorSelected>();
    bus.Declare<SignalMovementStarted>();
    bus.Declare<SignalMovementEnded>();
    bus.Declare<SignalSewingEnded>();
    bus.Declare<SignalObjectSelected>();
    bus.Declare<SignalObjectPlaced>();
    bus.Declare<SignalUndo>();
}

void GameSignalsInstaller::InstallUtiliesSignal(engine::EventBus& bus) {
    bus.Declare<SignalSaveLevel>();
    bus.Declare<SignalPlayParticle>();
}

}  // namespace knitting
