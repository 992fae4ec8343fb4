/*
 * Keeps the level phase in an observable value that starts at NONE; ChangeState sets whatever it
 * is given, without checking the order.
 */
#include "game/state/MechanicManager.h"

namespace knitting {

MechanicManager::MechanicManager() : MechanicStateValue(MechanicState::NONE) {}

MechanicState MechanicManager::GetMechanicState() const {
    return MechanicStateValue.Value();
}

void MechanicManager::ChangeState(MechanicState state) {
    MechanicStateValue.Set(state);
}

void MechanicManager::Dispose() {
    _disposable.Dispose();
    MechanicStateValue.End();
}

}  // namespace knitting
