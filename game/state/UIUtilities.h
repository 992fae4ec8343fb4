#pragma once

namespace engine {
class Scene;
}

namespace knitting {

// The touch test the gameplay uses to ignore taps on the interface.
struct UIUtilities {
    // True only when there is at least one touch and the first touch is over an interface
    // element; a mouse pointer never counts.
    static bool IsFingerOverUI(const engine::Scene& scene);
    // Whether the interface event system has a selected element.
    static bool IsFingerOverObject(const engine::Scene& scene);
};

}  // namespace knitting
