/*
 * Builds the input for a one-finger gesture and finds the screen points to aim it at, from a world
 * position seen by a camera or from an interface element's rectangle. A point from either source
 * can go straight into the touch frame builder, called once per frame with the phase of that
 * frame. It also looks up one part of a level object by its place in the hierarchy. The functions
 * keep no state between calls.
 */
#include "app/TouchPoints.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "game/gameplay/LevelObject.h"

namespace knitting {

engine::InputFrame Touch(engine::Vec2 at, engine::TouchPhase phase) {
    engine::InputFrame frame;
    frame.pointer = at;
    frame.touchCount = 1;
    frame.touches[0] = {0, at, phase};
    // Down holds for the Began frame alone and up for the Ended frame alone, while held covers
    // each phase but Ended.
    frame.primaryDown = phase == engine::TouchPhase::Began;
    frame.primaryHeld = phase != engine::TouchPhase::Ended;
    frame.primaryUp = phase == engine::TouchPhase::Ended;
    return frame;
}

engine::Vec2 WorldToScreen(const engine::Camera& camera, engine::Vec3 world,
                           const engine::ScreenSize& screen) {
    const engine::Transform& pose = camera.Transform();
    // The pose is built from position and rotation without scale, and its inverse takes world
    // points into camera space.
    const engine::Mat4 view = glm::inverse(glm::translate(engine::Mat4(1.0f), pose.Position()) *
                                           glm::mat4_cast(pose.Rotation()));
    const glm::vec4 clip = camera.ProjectionMatrix() * view * glm::vec4(world, 1.0f);
    const engine::Vec3 ndc = engine::Vec3(clip) / clip.w;
    // Maps -1..1 onto the screen, so x = 0 on a 1080 pixel wide screen gives 540. The y axis is
    // not flipped, so ndc.y = -1 gives 0.
    return {(ndc.x + 1.0f) * 0.5f * static_cast<float>(screen.width),
            (ndc.y + 1.0f) * 0.5f * static_cast<float>(screen.height)};
}

engine::Vec2 CentreOf(const engine::SceneObject& element) {
    const auto rect = element.Get<engine::RectTransform>();
    return rect ? rect->ScreenRect().Center() : engine::Vec2(0.0f);
}

// The parts of the level object: the children of its child named "Parts".
engine::SceneObject* Part(const LevelObject& levelObject, int index) {
    const engine::SceneObject& root = levelObject.Object();
    for (int i = 0; i < root.ChildCount(); ++i)
        if (root.Child(i)->Name() == "Parts") return root.Child(i)->Child(index);
    return nullptr;
}

}  // namespace knitting
