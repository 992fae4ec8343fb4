#pragma once

#include <glm/mat4x4.hpp>

namespace engine {

// Column vectors; m[c][r] in glm's storage, so `At(m, row, column)` reads entry mRC.
using Mat4 = glm::mat4;

inline float At(const Mat4& m, int row, int column) {
    return m[column][row];
}
inline void SetAt(Mat4& m, int row, int column, float value) {
    m[column][row] = value;
}

}  // namespace engine
