/*
 * Builds value animations from a getter, a setter and an end value. The transform functions wrap
 * their property in two lambdas and go through LaunchOn, which finds the scheduler by way of the
 * object's scene; the general ones call Launch with the scheduler they are given. Launch reads the
 * start value once, packs both ends and the setter into a write closure, and hands the state to
 * detail::Start. From then on the scheduler drives that closure with eased shares.
 */
#include "engine/motion/Tweens.h"

#include <memory>
#include <string>
#include <utility>

#include "engine/motion/AnimationScheduler.h"
#include "engine/motion/detail/AnimationState.h"
#include "engine/scene/Misuse.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace engine::motion {

namespace {

// One overload per animated type, so that Launch can blend any of them by the same call. A share
// beyond 1 extrapolates here: from 0 to 10, 1.1 gives 11.
float Mix(float from, float to, float share) {
    return from + (to - from) * share;
}
Vec3 Mix(Vec3 from, Vec3 to, float share) {
    return from + (to - from) * share;
}
Color Mix(Color from, Color to, float share) {
    return Lerp(from, to, share);
}
Quat Mix(Quat from, Quat to, float share) {
    return Slerp(from, to, share);
}

// The one way every animation is made: the start value is read now (unless the target is
// already gone, and then nothing is ever read or written), and the ends are written exactly.
template <class T>
Animation Launch(AnimationScheduler& scheduler, std::function<T()> get, std::function<void(T)> set,
                 T end, float duration, Live<SceneObject> target, const char* caller) {
    // Checked first, so that a missing function is reported at the call, under the caller's name,
    // and not when the closure first runs.
    if (!get || !set) throw Misuse(std::string(caller) + " needs both a getter and a setter");
    auto state = std::make_shared<detail::AnimationState>();
    // Must be set before Reachable is asked below, since that looks at the target.
    state->target = std::move(target);
    const T start = state->Reachable() ? get() : end;
    // Shares 0 and 1 skip Mix because from + (to - from) may round to something other than to.
    // Between them, 2 to 10 at share 0.25 writes 4.
    state->write = [start, end, set = std::move(set)](float share) {
        set(share == 0.0f ? start : share == 1.0f ? end : Mix(start, end, share));
    };
    // With duration 0 the setter runs inside this call, before the caller has the handle.
    return detail::Start(scheduler, std::move(state), duration);
}

template <class T>
Animation LaunchOn(Transform& transform, std::function<T()> get, std::function<void(T)> set, T end,
                   float duration, const char* caller) {
    SceneObject& object = transform.Object();
    return Launch(object.GetScene().Animations(), std::move(get), std::move(set), end, duration,
                  Live<SceneObject>(object), caller);
}

}  // namespace

// The lambdas hold the transform by reference. What keeps them from using it too late is the Live
// target set in LaunchOn, which Write checks before each call of the setter.
Animation MoveTo(Transform& transform, Vec3 worldPosition, float duration) {
    return LaunchOn<Vec3>(
        transform, [&transform] { return transform.Position(); },
        [&transform](Vec3 position) { transform.SetPosition(position); }, worldPosition, duration,
        "MoveTo");
}

Animation LocalMoveTo(Transform& transform, Vec3 localPosition, float duration) {
    return LaunchOn<Vec3>(
        transform, [&transform] { return transform.LocalPosition(); },
        [&transform](Vec3 position) { transform.SetLocalPosition(position); }, localPosition,
        duration, "LocalMoveTo");
}

Animation MoveYTo(Transform& transform, float worldY, float duration) {
    return LaunchOn<float>(
        transform, [&transform] { return transform.Position().y; },
        [&transform](float y) {
            // Read afresh at each write, so x and z set by other code since the last frame are
            // kept; a position captured at launch would pin them.
            Vec3 position = transform.Position();
            position.y = y;
            transform.SetPosition(position);
        },
        worldY, duration, "MoveYTo");
}

Animation LocalScaleTo(Transform& transform, Vec3 scale, float duration) {
    return LaunchOn<Vec3>(
        transform, [&transform] { return transform.LocalScale(); },
        [&transform](Vec3 value) { transform.SetLocalScale(value); }, scale, duration,
        "LocalScaleTo");
}

Animation LocalScaleFromTo(Transform& transform, Vec3 from, Vec3 to, float duration) {
    // Must come before LocalScaleTo, which reads the current scale as its start. The check is
    // needed because this call bypasses the one in Write.
    if (Live<SceneObject>(transform.Object())) transform.SetLocalScale(from);
    return LocalScaleTo(transform, to, duration);
}

Animation RotateTo(Transform& transform, Quat worldRotation, float duration) {
    return LaunchOn<Quat>(
        transform, [&transform] { return transform.Rotation(); },
        [&transform](Quat rotation) { transform.SetRotation(rotation); }, worldRotation, duration,
        "RotateTo");
}

// Animates the angles as a plain vector, so Mix works on each component and Slerp plays no part:
// from 350 to 10, half way is 180.
Animation LocalRotateEulerTo(Transform& transform, Vec3 degrees, float duration) {
    return LaunchOn<Vec3>(
        transform, [&transform] { return transform.LocalEuler(); },
        [&transform](Vec3 angles) { transform.SetLocalEuler(angles); }, degrees, duration,
        "LocalRotateEulerTo");
}

// Without a target nothing stops the setter when something it captured by reference goes away;
// ending the animation in time is then up to the caller.
Animation FloatTo(AnimationScheduler& scheduler, std::function<float()> get,
                  std::function<void(float)> set, float end, float duration,
                  Live<SceneObject> target) {
    return Launch(scheduler, std::move(get), std::move(set), end, duration, std::move(target),
                  "FloatTo");
}

Animation VectorTo(AnimationScheduler& scheduler, std::function<Vec3()> get,
                   std::function<void(Vec3)> set, Vec3 end, float duration,
                   Live<SceneObject> target) {
    return Launch(scheduler, std::move(get), std::move(set), end, duration, std::move(target),
                  "VectorTo");
}

Animation ColorTo(AnimationScheduler& scheduler, std::function<Color()> get,
                  std::function<void(Color)> set, Color end, float duration,
                  Live<SceneObject> target) {
    return Launch(scheduler, std::move(get), std::move(set), end, duration, std::move(target),
                  "ColorTo");
}

}  // namespace engine::motion
