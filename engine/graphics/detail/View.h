#pragma once

#include "engine/math/Matrix.h"
#include "engine/math/Vector.h"

namespace engine {
class Camera;
}

namespace engine::graphics::detail {

// Where a frame is seen from.
struct View {
    Mat4 view{1.0f};
    Mat4 viewProjection{1.0f};
    Vec3 eye{0.0f};
    Vec3 right{1.0f, 0.0f, 0.0f};
    Vec3 up{0.0f, 1.0f, 0.0f};

    // The camera's pose (its scale plays no part) and the projection in force.
    static View Of(const Camera& camera);
};

}  // namespace engine::graphics::detail
