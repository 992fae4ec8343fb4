#pragma once

#include <optional>

namespace engine {
class Transform;
}

namespace knitting {

// Per-axis setters and clamps of a transform's position and Euler angles. An absent number
// leaves its axis alone; the value is written back in every case, even when nothing changed.
struct TransformExtensions {
    // World and local position: each given number replaces its axis.
    static void ChangePosition(engine::Transform& transform, std::optional<float> x = std::nullopt,
                               std::optional<float> y = std::nullopt,
                               std::optional<float> z = std::nullopt);
    static void ChangeLocalPosition(engine::Transform& transform,
                                    std::optional<float> x = std::nullopt,
                                    std::optional<float> y = std::nullopt,
                                    std::optional<float> z = std::nullopt);

    // World and local position: an axis is clamped only when its minimum is given. Its maximum
    // defaults to the negated minimum, so a minimum of -5 alone keeps the axis within -5 to 5.
    // The minimum is tested first: with a maximum below the minimum, values under the minimum
    // become the minimum and all others the maximum. A NaN value or bound stays as it is.
    static void Clamp(engine::Transform& transform, std::optional<float> xMin = std::nullopt,
                      std::optional<float> yMin = std::nullopt,
                      std::optional<float> zMin = std::nullopt,
                      std::optional<float> xMax = std::nullopt,
                      std::optional<float> yMax = std::nullopt,
                      std::optional<float> zMax = std::nullopt);
    static void ClampLocal(engine::Transform& transform, std::optional<float> xMin = std::nullopt,
                           std::optional<float> yMin = std::nullopt,
                           std::optional<float> zMin = std::nullopt,
                           std::optional<float> xMax = std::nullopt,
                           std::optional<float> yMax = std::nullopt,
                           std::optional<float> zMax = std::nullopt);

    // World and local Euler angles, through NumberUtilities::ClampAngle: an axis is clamped only
    // when its minimum is given, and its maximum defaults to the minimum itself (not to its
    // negation, as for positions), which turns the axis to the minimum.
    static void ClampEulerAngles(engine::Transform& transform,
                                 std::optional<float> xMin = std::nullopt,
                                 std::optional<float> yMin = std::nullopt,
                                 std::optional<float> zMin = std::nullopt,
                                 std::optional<float> xMax = std::nullopt,
                                 std::optional<float> yMax = std::nullopt,
                                 std::optional<float> zMax = std::nullopt);
    static void ClampLocalEulerAngles(engine::Transform& transform,
                                      std::optional<float> xMin = std::nullopt,
                                      std::optional<float> yMin = std::nullopt,
                                      std::optional<float> zMin = std::nullopt,
                                      std::optional<float> xMax = std::nullopt,
                                      std::optional<float> yMax = std::nullopt,
                                      std::optional<float> zMax = std::nullopt);
};

}  // namespace knitting
