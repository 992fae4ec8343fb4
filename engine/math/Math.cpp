/*
 * Implements the vector, rotation and colour helpers on top of glm. FromEuler and ToEuler share
 * one axis order and must change together.
 */
#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/math/Color.h"
#include "engine/math/Rotation.h"
#include "engine/math/Vector.h"

namespace engine {

float Distance(Vec3 a, Vec3 b) {
    return glm::length(a - b);
}

Vec3 MoveTowards(Vec3 from, Vec3 to, float maxStep) {
    const Vec3 delta = to - from;
    const float distance = glm::length(delta);
    // The zero test matters when maxStep is negative: equal points would otherwise reach the
    // division by a zero distance.
    if (distance <= maxStep || distance == 0.0f) return to;
    return from + delta / distance * maxStep;
}

namespace {

Quat AxisAngle(float degrees, Vec3 axis) {
    return glm::angleAxis(glm::radians(degrees), axis);
}

float Wrap360(float degrees) {
    // fmod keeps the sign of its input: 750 gives 30, while -90 stays -90 and becomes 270 below.
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) wrapped += 360.0f;
    // fmod of a tiny negative value can round up to exactly 360.
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

}  // namespace

Quat FromEuler(Vec3 degrees) {
    // The rightmost factor acts first, which gives the order z, x, y.
    return AxisAngle(degrees.y, {0, 1, 0}) * AxisAngle(degrees.x, {1, 0, 0}) *
           AxisAngle(degrees.z, {0, 0, 1});
}

Vec3 ToEuler(Quat q) {
    // R = Ry * Rx * Rz; its row 1, column 2 entry is -sin(x).
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    const float r12 = m[2][1];
    // Rounding can push the entry slightly past 1, where asin would return NaN.
    const float sinX = std::clamp(-r12, -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y = 0.0f;
    float z = 0.0f;
    if (std::abs(sinX) < 0.9999999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: put the whole turn about the vertical into y.
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

Quat Identity() {
    return Quat(1.0f, 0.0f, 0.0f, 0.0f);
}

Quat Slerp(Quat from, Quat to, float t) {
    // A quaternion and its negation are the same rotation; a negative dot product means the pair
    // as given spans the longer arc.
    if (glm::dot(from, to) < 0.0f) to = -to;
    return glm::slerp(from, to, t);
}

bool SameColor(Color lhs, Color rhs) {
    const float dr = lhs.r - rhs.r;
    const float dg = lhs.g - rhs.g;
    const float db = lhs.b - rhs.b;
    const float da = lhs.a - rhs.a;
    // One channel off by 0.000005 still matches (2.5e-11); off by 0.00002 it does not (4e-10).
    return dr * dr + dg * dg + db * db + da * da < 9.9999994e-11f;
}

// t is not clamped, so values outside 0 to 1 extrapolate.
Color Lerp(Color from, Color to, float t) {
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
            from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t};
}

}  // namespace engine
