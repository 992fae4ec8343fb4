#pragma once

#include "engine/reactive/DisposalGroup.h"
#include "engine/reactive/ObservableValue.h"
#include "game/state/MechanicState.h"

namespace knitting {

// Holds the level phase.
class MechanicManager {
public:
    MechanicManager();

    MechanicState GetMechanicState() const;
    void ChangeState(MechanicState state);
    // Registered by class only, so the container never calls it.
    void Dispose();

    engine::ObservableValue<MechanicState> MechanicStateValue;

private:
    engine::DisposalGroup _disposable;
};

}  // namespace knitting
