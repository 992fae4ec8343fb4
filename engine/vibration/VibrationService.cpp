/*
 * Appends each valid vibration request to a list in call order.
 */
#include "engine/vibration/VibrationService.h"

#include <cstdint>
#include <string>

#include "engine/scene/Misuse.h"

namespace engine {

void VibrationService::Play(HapticType pattern, const HapticOptions& options) {
    // A cast can put any 32-bit value in the enum; the two comparisons suffice because its values
    // run from 0 to 6 without gaps.
    if (pattern < HapticType::Selection || pattern > HapticType::Heavy)
        throw Misuse("VibrationService::Play was given pattern " +
                     std::to_string(static_cast<std::int32_t>(pattern)) +
                     ", which is not one of the patterns of HapticType");
    _played.push_back({pattern, options});
}

}  // namespace engine
