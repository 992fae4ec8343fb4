#pragma once

#include <cstdint>

namespace knitting {

// The phase of the current level. Each is set once per scene life, always forward; REQUEST is
// never entered.
enum class MechanicState : std::int32_t {
    NONE = 0,
    REQUEST = 1,
    KNIT = 2,
    SEWING = 3,
    UI = 4,
    MOVE = 5,
    COMPLETE = 6,
};

}  // namespace knitting
