/*
 * Turns anchors, pivot, size and offset into pixel rectangles, one level of the scene tree at a
 * time. RectIn does the arithmetic for one element, and Place decides whether an object lays its
 * children out as a canvas, as an element or not at all. ScreenRect climbs to the root first and
 * lays out on the way back down. No rectangle is stored here, so each call works from the current
 * values, at a cost that grows with depth.
 */
#include "engine/ui/RectTransform.h"

#include "engine/scene/Misuse.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {

// A NaN component fails, as comparisons with it are false, so NaN anchors are refused too.
bool IsFraction(Vec2 value) {
    return value.x >= 0.0f && value.x <= 1.0f && value.y >= 0.0f && value.y <= 1.0f;
}

bool AnchorsHold(Vec2 min, Vec2 max) {
    return IsFraction(min) && IsFraction(max) && min.x <= max.x && min.y <= max.y;
}

// What the children of `object` lay out in, from the screen down.
LayoutSpace SpaceBelow(const SceneObject* object, const Scene& scene) {
    // Past the root there is no object left, which ends the recursion with the whole screen.
    if (!object) return RectTransform::ScreenSpace(scene);
    const LayoutSpace parent = SpaceBelow(object->Parent(), scene);
    return RectTransform::Place(*object, parent).value_or(parent);
}

}  // namespace

bool RectTransform::IsInterfaceElement(const SceneObject& object) {
    return object.Find<RectTransform>() != nullptr;
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    if (!AnchorsHold(min, max))
        throw Misuse("RectTransform anchors must lie in 0 to 1 with min not past max, not (" +
                     std::to_string(min.x) + ", " + std::to_string(min.y) + ") to (" +
                     std::to_string(max.x) + ", " + std::to_string(max.y) + ")");
    _anchorMin = min;
    _anchorMax = max;
}

Rect RectTransform::ScreenRect() const {
    const SceneObject& object = Object();
    const LayoutSpace parent = SpaceBelow(object.Parent(), GetScene());
    // The object carries this rect, so it is always placed.
    return Place(object, parent).value_or(parent).rect;
}

// With a parent rect of (0, 0) to (800, 600), scale 2, default anchors, pivot and size, and an
// anchored position of (10, 0), the box is the point (400, 300), the size 200 by 200 and the pivot
// (420, 300), giving (320, 200) to (520, 400).
Rect RectTransform::RectIn(const LayoutSpace& parent) const {
    const Vec2 parentSize = parent.rect.Size();
    const Vec2 boxMin = parent.rect.min + _anchorMin * parentSize;
    const Vec2 boxSize = (_anchorMax - _anchorMin) * parentSize;
    const Vec2 size = boxSize + _size * parent.scale;
    const Vec2 pivotAt = boxMin + boxSize * _pivot + _anchoredPosition * parent.scale;
    const Vec2 min = pivotAt - size * _pivot;
    return {min, min + size};
}

std::optional<LayoutSpace> RectTransform::Place(const SceneObject& object,
                                                const LayoutSpace& parent) {
    // The canvas is looked for first: on an object that carries both, the RectTransform's own
    // values have no effect on the result.
    if (const Canvas* canvas = object.Find<Canvas>()) return canvas->ChildSpace();
    if (const RectTransform* rect = object.Find<RectTransform>())
        return LayoutSpace{rect->RectIn(parent), parent.scale};
    return std::nullopt;
}

LayoutSpace RectTransform::ScreenSpace(const Scene& scene) {
    const ScreenSize& screen = scene.Screen();
    return {
        Rect{{0.0f, 0.0f}, {static_cast<float>(screen.width), static_cast<float>(screen.height)}},
        1.0f};
}

void RectTransform::Validate(const RectTransform& rect, ContentCheck& check) {
    check.Require(IsFraction(rect._anchorMin), "anchorMin", "an anchor must lie in 0 to 1");
    check.Require(IsFraction(rect._anchorMax), "anchorMax", "an anchor must lie in 0 to 1");
    check.Require(AnchorsHold(rect._anchorMin, rect._anchorMax), "anchorMax",
                  "cannot lie below or left of anchorMin");
}

}  // namespace engine
