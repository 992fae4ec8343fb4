#pragma once

#include "engine/ui/Rect.h"

namespace engine {

// What interface elements lay out in: their parent's rectangle in screen pixels, and how many
// pixels one canvas unit spans there.
struct LayoutSpace {
    Rect rect;
    float scale = 1.0f;
};

}  // namespace engine
