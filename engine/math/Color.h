#pragma once

namespace engine {

// Four single-precision channels, red, green, blue, alpha.
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    bool operator==(const Color&) const = default;
};

// The engine's colour equality: the sum of the squared channel differences, in single precision,
// is below 9.9999994e-11.
bool SameColor(Color lhs, Color rhs);

Color Lerp(Color from, Color to, float t);

}  // namespace engine
