#include "engine/ui/AnchoredTweens.h"

#include "engine/motion/Tweens.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::motion {

Animation AnchoredMoveTo(RectTransform& rect, Vec2 anchoredPosition, float duration) {
    // Animated as a point of the plane z = 0, so the one interpolation rule of vectors applies.
    return VectorTo(
        rect.GetScene().Animations(),
        [&rect] {
            const Vec2 position = rect.AnchoredPosition();
            return Vec3{position.x, position.y, 0.0f};
        },
        [&rect](Vec3 position) {
            rect.SetAnchoredPosition({position.x, position.y});
        },
        Vec3{anchoredPosition.x, anchoredPosition.y, 0.0f}, duration,
        Live<SceneObject>(rect.Object()));
}

}  // namespace engine::motion
