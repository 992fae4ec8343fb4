/*
 * Compares vectors and colours component by component within an absolute tolerance, and on failure
 * returns a result that prints both values, for use inside EXPECT_TRUE or ASSERT_TRUE.
 */
#pragma once

#include <cmath>

#include <gtest/gtest.h>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace knitting::testing {

// A difference equal to the tolerance still passes. A NaN in either value fails, because
// comparisons with NaN are false.
inline ::testing::AssertionResult Near(engine::Vec3 actual, engine::Vec3 expected,
                                       float tolerance = 1e-5f) {
    if (std::abs(actual.x - expected.x) <= tolerance &&
        std::abs(actual.y - expected.y) <= tolerance &&
        std::abs(actual.z - expected.z) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not (" << expected.x
           << ", " << expected.y << ", " << expected.z << ")";
}

// Alpha counts like the other channels, so colours that differ only in transparency are not near.
inline ::testing::AssertionResult Near(engine::Color actual, engine::Color expected,
                                       float tolerance = 1e-5f) {
    if (std::abs(actual.r - expected.r) <= tolerance &&
        std::abs(actual.g - expected.g) <= tolerance &&
        std::abs(actual.b - expected.b) <= tolerance &&
        std::abs(actual.a - expected.a) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.r << ", " << actual.g << ", " << actual.b << ", " << actual.a
           << ") is not (" << expected.r << ", " << expected.g << ", " << expected.b << ", "
           << expected.a << ")";
}

}  // namespace knitting::testing
