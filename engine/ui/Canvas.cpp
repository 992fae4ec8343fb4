/*
 * Derives pixel bounds and scale from the scene's current screen. The setter and the content check
 * share one size test, since the scale divides by the reference width.
 */
#include "engine/ui/Canvas.h"

#include <string>

#include "engine/scene/Misuse.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

bool Positive(Vec2 size) {
    // A NaN component gives false too, as its comparison fails.
    return size.x > 0.0f && size.y > 0.0f;
}

}  // namespace

void Canvas::SetReferenceSize(Vec2 size) {
    if (!Positive(size))
        throw Misuse("a Canvas reference size must be positive, not " + std::to_string(size.x) +
                     " x " + std::to_string(size.y));
    _referenceSize = size;
}

float Canvas::Scale() const {
    // A screen 540 pixels wide over the default 1080 gives 0.5.
    return static_cast<float>(GetScene().Screen().width) / _referenceSize.x;
}

Rect Canvas::ScreenRect() const {
    const ScreenSize& screen = GetScene().Screen();
    return {{0.0f, 0.0f}, {static_cast<float>(screen.width), static_cast<float>(screen.height)}};
}

void Canvas::Validate(const Canvas& canvas, ContentCheck& check) {
    check.Require(Positive(canvas._referenceSize), "referenceSize", "must be positive");
}

}  // namespace engine
