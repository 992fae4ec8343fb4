#pragma once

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

}  // namespace knitting
