/*
 * Turns a camera's pose and projection into the matrices and world-space axes a frame is drawn
 * with.
 */
#include "engine/graphics/detail/View.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"

namespace engine::graphics::detail {

View View::Of(const Camera& camera) {
    const engine::Transform& pose = camera.Transform();
    const Quat rotation = pose.Rotation();
    View view;
    view.eye = pose.Position();
    view.right = rotation * Vec3{1.0f, 0.0f, 0.0f};
    view.up = rotation * Vec3{0.0f, 1.0f, 0.0f};
    // The pose rotates first, then translates; its inverse takes world points into the camera's
    // space, with the eye at the origin.
    view.view = glm::inverse(glm::translate(Mat4{1.0f}, view.eye) * glm::mat4_cast(rotation));
    view.viewProjection = camera.ProjectionMatrix() * view.view;
    return view;
}

}  // namespace engine::graphics::detail
