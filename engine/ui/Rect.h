#pragma once

#include "engine/math/Vector.h"

namespace engine {

// An axis-aligned rectangle in screen pixels, (0, 0) at the bottom left of the screen.
struct Rect {
    Vec2 min{0.0f};
    Vec2 max{0.0f};

    Vec2 Size() const { return max - min; }
    Vec2 Center() const { return (min + max) * 0.5f; }
    // Points on the edges are inside. A rectangle whose max lies below its min on either axis
    // (a negative size) contains nothing.
    bool Contains(Vec2 point) const {
        return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
    }

    bool operator==(const Rect&) const = default;
};

}  // namespace engine
