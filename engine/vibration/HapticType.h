#pragma once

#include <cstdint>

namespace engine {

// The vibration patterns the vibration service plays.
enum class HapticType : std::int32_t {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    Light = 4,
    Medium = 5,
    Heavy = 6,
};

}  // namespace engine
