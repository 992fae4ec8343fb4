#pragma once

#include "engine/math/Vector.h"
#include "engine/motion/Animation.h"

namespace engine {
class RectTransform;
}

namespace engine::motion {

// The anchored position of an interface element, from its value now to `anchoredPosition`, in
// canvas units and never rounded to whole ones. Run by the element's scene; like every
// animation of a scene object, it does not touch the element once its object is destroyed.
Animation AnchoredMoveTo(RectTransform& rect, Vec2 anchoredPosition, float duration);

}  // namespace engine::motion
