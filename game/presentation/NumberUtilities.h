#pragma once

namespace knitting {

// Angle and number helpers. All arithmetic is in single precision.
struct NumberUtilities {
    // `current` brought onto an arc of angles, in degrees. The arc starts at `min` and runs the
    // positive way round for |rem(min - max + 180) - 180| degrees, rem being the remainder by 360
    // with the sign of its dividend: (10, 50) is 10 to 50, (50, 10) is 50 to 90 and (250, 50) is
    // 250 to 410. An angle on the arc comes back unchanged; one off it lands on the end on its
    // side, kept in the winding of `current` (350 on 10 to 50 gives 370, not 10). An angle exactly
    // opposite the arc's middle goes the positive way. A NaN anywhere gives `current` back.
    static float ClampAngle(float current, float min, float max);

    // An approximate square root from the float's bits: exact for even powers of two (0.25, 1,
    // 4, 16) and at most about 6 % high for other positive numbers (2 gives 1.5). It is no
    // square root at 0 or below: 0 gives about 8.13e-20, -4 gives 0 and -1 positive infinity.
    static float FastSqrt(float x);
};

}  // namespace knitting
