#pragma once

#include <cstdint>

namespace engine::motion {

// Easing curves: the share of the way covered at a share t of the time, t in [0, 1].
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
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
    Flash, InFlash, OutFlash, InOutFlash,
};

// The library's authored settings: the curve used where none is set, and the overshoot of the
// back curves.
struct EaseSettings {
    Ease defaultEase = Ease::OutQuad;
    float backOvershoot = 1.70158f;
};

// The eased share for `t` in [0, 1] (0 at 0 and 1 at 1 for every curve).
float Evaluate(Ease ease, float t, const EaseSettings& settings);

}  // namespace engine::motion
