#include "game/presentation/NumberUtilities.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace knitting {

namespace {

// The signed shorter turn from `current` to `target`, in (-180, 180]: a target exactly opposite
// gives +180.
float ShorterTurn(float current, float target) {
    const float q = target - current;
    const float wrapped = std::clamp(q - std::floor(q / 360.0f) * 360.0f, 0.0f, 360.0f);
    return wrapped > 180.0f ? wrapped - 360.0f : wrapped;
}

}  // namespace

float NumberUtilities::ClampAngle(float current, float min, float max) {
    // Half the width of the arc; std::fmod keeps the sign of its dividend.
    const float h = std::abs(std::fmod(min - max + 180.0f, 360.0f) - 180.0f) * 0.5f;
    const float m = h + min;
    const float d = ShorterTurn(current, m);
    const float e = std::abs(d) - h;
    // Written as a negated test so that a NaN leaves `current` alone.
    if (!(e > 0.0f)) return current;

    const float p = current + d;
    if (std::abs(p - current) <= e) return p;
    const float s = p - current >= 0.0f ? 1.0f : -1.0f;
    return current + s * e;
}

float NumberUtilities::FastSqrt(float x) {
    // Halving the biased exponent halves the logarithm. Unsigned, so the sum wraps as intended.
    constexpr std::uint32_t OneBits = 0x3F800000u;
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(x);
    return std::bit_cast<float>((bits + OneBits) >> 1);
}

}  // namespace knitting
