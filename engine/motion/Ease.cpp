/*
 * Turns a share of the time into a share of the way, keeping no state between calls. Evaluate
 * settles both ends and replaces Default, then hands Curve a t strictly between 0 and 1 to pick a
 * formula for. Apart from the sine one, in-out curves stretch each half of the time to a full run
 * and halve the result, so the halves meet at 0.5. Back and elastic results can leave [0, 1] on
 * the way, so callers must cope with shares beyond both ends.
 */
#include "engine/motion/Ease.h"

#include <cmath>
#include <numbers>

namespace engine::motion {

namespace {

constexpr float Pi = std::numbers::pi_v<float>;

float Power(float t, int exponent) {
    float result = 1.0f;
    for (int i = 0; i < exponent; ++i) result *= t;
    return result;
}

float InPower(float t, int exponent) {
    return Power(t, exponent);
}
float OutPower(float t, int exponent) {
    return 1.0f - Power(1.0f - t, exponent);
}
// With exponent 2, t = 0.25 gives 0.5 * 0.5 / 2 = 0.125 and t = 0.75 gives 1 - 0.25 / 2 = 0.875.
float InOutPower(float t, int exponent) {
    return t < 0.5f ? Power(2.0f * t, exponent) / 2.0f
                    : 1.0f - Power(2.0f - 2.0f * t, exponent) / 2.0f;
}

// Four parabolas of one steepness. n is d squared, so the first reaches 1 at t = 1 / d; each later
// one is shifted and lifted so that it touches 1 at both its ends. At t = 0.5 the second applies:
// 0.5 - 1.5 / 2.75 is about -0.045, and the result about 0.766.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Amplitude 1: the phase shift is a quarter period.
float InElastic(float t, float period) {
    // At t = 1 this makes the sine's argument -Pi / 2, so the curve arrives at -1 * -1 = 1.
    const float shift = period / 4.0f;
    return -std::exp2(10.0f * (t - 1.0f)) * std::sin((t - 1.0f - shift) * 2.0f * Pi / period);
}
float OutElastic(float t, float period) {
    const float shift = period / 4.0f;
    return std::exp2(-10.0f * t) * std::sin((t - shift) * 2.0f * Pi / period) + 1.0f;
}

float InBack(float t, float s) {
    return (s + 1.0f) * t * t * t - s * t * t;
}
// InBack mirrored in time and value: 1 - InBack(1 - t, s). With s = 1.70158, InBack at 0.5 is
// about -0.088 and this about 1.088.
float OutBack(float t, float s) {
    const float u = t - 1.0f;
    return 1.0f + (s + 1.0f) * u * u * u + s * u * u;
}

float Curve(Ease ease, float t, const EaseSettings& settings) {
    constexpr float elasticPeriod = 0.3f;
    constexpr float inOutElasticPeriod = 0.45f;
    const float overshoot = settings.backOvershoot;
    switch (ease) {
        case Ease::Default:
        case Ease::Linear:
        case Ease::Flash:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * Pi / 2.0f);
        case Ease::OutSine:
            return std::sin(t * Pi / 2.0f);
        case Ease::InOutSine:
            return (1.0f - std::cos(t * Pi)) / 2.0f;
        case Ease::InQuad:
        case Ease::InFlash:
            return InPower(t, 2);
        case Ease::OutQuad:
        case Ease::OutFlash:
            return OutPower(t, 2);
        case Ease::InOutQuad:
        case Ease::InOutFlash:
            return InOutPower(t, 2);
        case Ease::InCubic:
            return InPower(t, 3);
        case Ease::OutCubic:
            return OutPower(t, 3);
        case Ease::InOutCubic:
            return InOutPower(t, 3);
        case Ease::InQuart:
            return InPower(t, 4);
        case Ease::OutQuart:
            return OutPower(t, 4);
        case Ease::InOutQuart:
            return InOutPower(t, 4);
        case Ease::InQuint:
            return InPower(t, 5);
        case Ease::OutQuint:
            return OutPower(t, 5);
        case Ease::InOutQuint:
            return InOutPower(t, 5);
        case Ease::InExpo:
            return std::exp2(10.0f * t - 10.0f);
        case Ease::OutExpo:
            return 1.0f - std::exp2(-10.0f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::exp2(20.0f * t - 10.0f) / 2.0f
                            : (2.0f - std::exp2(10.0f - 20.0f * t)) / 2.0f;
        // The roots need t within [0, 1]: past 1, 1 - t * t is negative and the result NaN. The
        // bounds in Evaluate keep that out.
        case Ease::InCirc:
            return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc:
            return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case Ease::InOutCirc:
            return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                            : (1.0f + std::sqrt(1.0f - Power(2.0f - 2.0f * t, 2))) / 2.0f;
        case Ease::InElastic:
            return InElastic(t, elasticPeriod);
        case Ease::OutElastic:
            return OutElastic(t, elasticPeriod);
        case Ease::InOutElastic:
            return t < 0.5f ? InElastic(2.0f * t, inOutElasticPeriod) / 2.0f
                            : 0.5f + OutElastic(2.0f * t - 1.0f, inOutElasticPeriod) / 2.0f;
        case Ease::InBack:
            return InBack(t, overshoot);
        case Ease::OutBack:
            return OutBack(t, overshoot);
        case Ease::InOutBack:
            return t < 0.5f ? InBack(2.0f * t, overshoot * 1.525f) / 2.0f
                            : 0.5f + OutBack(2.0f * t - 1.0f, overshoot * 1.525f) / 2.0f;
        case Ease::InBounce:
            return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f
                            : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
    }
    return t;
}

}  // namespace

float Evaluate(Ease ease, float t, const EaseSettings& settings) {
    // The exact ends let an animation land on its end value, whatever rounding the curve has.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    // Must come before Curve, which runs Default linearly. With Default in the settings too, t =
    // 0.5 gives OutQuad's 0.75, not 0.5.
    if (ease == Ease::Default)
        ease = settings.defaultEase == Ease::Default ? Ease::OutQuad : settings.defaultEase;
    return Curve(ease, t, settings);
}

}  // namespace engine::motion
