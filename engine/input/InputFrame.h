#pragma once

#include <array>

#include "engine/math/Vector.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended };

// One finger on the screen. Its id stays the same while the finger is down.
struct Touch {
    int fingerId = 0;
    Vec2 position{0.0f};  // screen pixels, (0, 0) at the bottom left
    TouchPhase phase = TouchPhase::Began;
};

// What an input source gives for one frame. A press, by mouse or touch, is the primary button
// going down; only touches are listed. Fixed capacity, so a frame allocates nothing.
struct InputFrame {
    static constexpr int MaxTouches = 10;

    bool primaryDown = false;  // the primary button (0) went down in this frame
    bool primaryHeld = false;  // true from the press frame on, false in the frame of the release
    bool primaryUp = false;    // released in this frame
    Vec2 pointer{0.0f};        // screen pixels; with touches, the first touch's position
    // In the order the touches began; a touch that ends is still listed in its last frame.
    std::array<Touch, MaxTouches> touches{};
    int touchCount = 0;
};

}  // namespace engine
