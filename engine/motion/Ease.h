#pragma once

#include <cstdint>

namespace engine::motion {

// Easing curves: the share of the way covered at a share t of the time, t in [0, 1]. The
// families follow the classic formulas; each in-out curve runs its in curve over the first half
// of the time and its out curve over the second.
// clang-format off
enum class Ease : std::int32_t {
    Default,  // the scheduler's default curve (built in: OutQuad)
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    // Amplitude 1, period 0.3 of the time; the in-out curve swings with period 0.45 of each
    // half, as the classic formulas have it.
    InElastic, OutElastic, InOutElastic,
    // Overshoot by `EaseSettings::backOvershoot`; the in-out curve by 1.525 times it, as the
    // classic formulas do.
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
    // A flash is a value that comes and goes, and the game makes it do so with a back-and-forth
    // loop, so the curves stay plain: Flash runs linearly, InFlash, OutFlash and InOutFlash
    // follow the quadratic in, out and in-out curves.
    Flash, InFlash, OutFlash, InOutFlash,
};
// clang-format on

// The library's authored settings: the curve used where none is set, and the overshoot of the
// back curves.
struct EaseSettings {
    Ease defaultEase = Ease::OutQuad;
    float backOvershoot = 1.70158f;
};

// The eased share for `t` in [0, 1] (0 at 0 and 1 at 1 for every curve; `t` outside is clamped).
// Default stands for `settings.defaultEase` (OutQuad if that is Default too); a value outside
// the list runs linearly.
float Evaluate(Ease ease, float t, const EaseSettings& settings);

}  // namespace engine::motion
