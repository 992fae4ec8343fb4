/*
 * Reads a transform's position or Euler angles as a whole vector, adjusts the axes on a copy and
 * writes the vector back through the matching setter. The public methods differ in the space and
 * the property they read and write; the per-axis rules sit in the local helpers, which the world
 * and local variants share. Positions and angles use separate clamp helpers because a missing
 * maximum means something different for each.
 */
#include "game/presentation/TransformExtensions.h"

#include "engine/math/Vector.h"
#include "engine/scene/Transform.h"
#include "game/presentation/NumberUtilities.h"

namespace knitting {

namespace {

using Number = std::optional<float>;

// Tests whether a number is present, not whether it is non-zero, so passing 0 does set the axis to
// 0.
engine::Vec3 Replaced(engine::Vec3 vector, Number x, Number y, Number z) {
    if (x) vector.x = *x;
    if (y) vector.y = *y;
    if (z) vector.z = *z;
    return vector;
}

float ClampAxis(float value, Number min, Number max) {
    // This return comes first, so a maximum given without a minimum has no effect.
    if (!min) return value;
    // A lone minimum of -5 gives an upper bound of 5, so 7 becomes 5, -8 becomes -5 and 3 stays.
    const float upper = max ? *max : -*min;
    if (value < *min) return *min;
    if (value > upper) return upper;
    return value;
}

engine::Vec3 Clamped(engine::Vec3 position, Number xMin, Number yMin, Number zMin, Number xMax,
                     Number yMax, Number zMax) {
    position.x = ClampAxis(position.x, xMin, xMax);
    position.y = ClampAxis(position.y, yMin, yMax);
    position.z = ClampAxis(position.z, zMin, zMax);
    return position;
}

float ClampAngleAxis(float angle, Number min, Number max) {
    if (!min) return angle;
    // A lone minimum of 30 is passed on as the range 30 to 30; the negation used for positions
    // would give 30 to -30.
    return NumberUtilities::ClampAngle(angle, *min, max ? *max : *min);
}

engine::Vec3 ClampedAngles(engine::Vec3 angles, Number xMin, Number yMin, Number zMin, Number xMax,
                           Number yMax, Number zMax) {
    angles.x = ClampAngleAxis(angles.x, xMin, xMax);
    angles.y = ClampAngleAxis(angles.y, yMin, yMax);
    angles.z = ClampAngleAxis(angles.z, zMin, zMax);
    return angles;
}

}  // namespace

void TransformExtensions::ChangePosition(engine::Transform& transform, Number x, Number y,
                                         Number z) {
    transform.SetPosition(Replaced(transform.Position(), x, y, z));
}

void TransformExtensions::ChangeLocalPosition(engine::Transform& transform, Number x, Number y,
                                              Number z) {
    transform.SetLocalPosition(Replaced(transform.LocalPosition(), x, y, z));
}

void TransformExtensions::Clamp(engine::Transform& transform, Number xMin, Number yMin, Number zMin,
                                Number xMax, Number yMax, Number zMax) {
    transform.SetPosition(Clamped(transform.Position(), xMin, yMin, zMin, xMax, yMax, zMax));
}

void TransformExtensions::ClampLocal(engine::Transform& transform, Number xMin, Number yMin,
                                     Number zMin, Number xMax, Number yMax, Number zMax) {
    transform.SetLocalPosition(
        Clamped(transform.LocalPosition(), xMin, yMin, zMin, xMax, yMax, zMax));
}

void TransformExtensions::ClampEulerAngles(engine::Transform& transform, Number xMin, Number yMin,
                                           Number zMin, Number xMax, Number yMax, Number zMax) {
    transform.SetEuler(ClampedAngles(transform.Euler(), xMin, yMin, zMin, xMax, yMax, zMax));
}

void TransformExtensions::ClampLocalEulerAngles(engine::Transform& transform, Number xMin,
                                                Number yMin, Number zMin, Number xMax, Number yMax,
                                                Number zMax) {
    transform.SetLocalEuler(
        ClampedAngles(transform.LocalEuler(), xMin, yMin, zMin, xMax, yMax, zMax));
}

}  // namespace knitting
