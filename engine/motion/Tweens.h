#pragma once

#include <functional>

#include "engine/math/Color.h"
#include "engine/math/Rotation.h"
#include "engine/math/Vector.h"
#include "engine/motion/Animation.h"
#include "engine/scene/Live.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace engine::motion {

class AnimationScheduler;

// Value animations of a transform, run by its scene's scheduler. None of them touches the
// transform again once its object is destroyed.
Animation MoveTo(Transform& transform, Vec3 worldPosition, float duration);
Animation LocalMoveTo(Transform& transform, Vec3 localPosition, float duration);
// Only the world height changes; x and z are left as they are every frame.
Animation MoveYTo(Transform& transform, float worldY, float duration);
Animation LocalScaleTo(Transform& transform, Vec3 scale, float duration);
// Sets `from` at once, then animates to `to`.
Animation LocalScaleFromTo(Transform& transform, Vec3 from, Vec3 to, float duration);
// The shortest way round.
Animation RotateTo(Transform& transform, Quat worldRotation, float duration);
// Each Euler angle from its read-back value to the target, with no shortening: (0, 360, 0)
// from (0, 0, 0) is one full turn, and 350 to 10 turns 340 degrees backwards.
Animation LocalRotateEulerTo(Transform& transform, Vec3 degrees, float duration);

// Any value through a getter and a setter. With a `target`, the setter is never called once
// that object is destroyed.
Animation FloatTo(AnimationScheduler& scheduler, std::function<float()> get,
                  std::function<void(float)> set, float end, float duration,
                  Live<SceneObject> target = {});
Animation VectorTo(AnimationScheduler& scheduler, std::function<Vec3()> get,
                   std::function<void(Vec3)> set, Vec3 end, float duration,
                   Live<SceneObject> target = {});
Animation ColorTo(AnimationScheduler& scheduler, std::function<Color()> get,
                  std::function<void(Color)> set, Color end, float duration,
                  Live<SceneObject> target = {});

}  // namespace engine::motion
