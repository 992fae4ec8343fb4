#pragma once

#include <cstdint>

namespace knitting {

// The sound-and-vibration player.
class AudioAndHapticManager {
public:
    enum class AudioType : std::int32_t { NONE = 0, COLLECT = 1, REMOVE = 2 };
};

}  // namespace knitting
