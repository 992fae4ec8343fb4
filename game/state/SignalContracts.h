#pragma once

#include <functional>

#include "engine/vibration/HapticType.h"
#include "game/presentation/AudioAndHapticManager.h"

namespace knitting {

// Events that would ask for a sound or a vibration. No event record implements them and the bus
// never declares them; only the unregistered sound-and-vibration player handles them.
class ISignalPlaySound {
public:
    virtual ~ISignalPlaySound() = default;
    virtual AudioAndHapticManager::AudioType AudioType() const = 0;
};

class ISignalPlayHaptic {
public:
    virtual ~ISignalPlayHaptic() = default;
    virtual engine::HapticType HapticType() const = 0;
};

// How a contract would travel on the bus: as a reference to the record that implements it, so
// that one subscription answers every such record. A bus would declare
// `ContractSignal<ISignalPlaySound>`, and a record `collect` would be fired with
// `eventBus.Fire(ContractSignal<ISignalPlaySound>(collect))`.
template <class Contract>
using ContractSignal = std::reference_wrapper<const Contract>;

}  // namespace knitting
