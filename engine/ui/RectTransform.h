#pragma once

#include <optional>
#include <tuple>

#include "engine/math/Vector.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/LayoutSpace.h"
#include "engine/ui/Rect.h"

namespace engine {

class Scene;
class SceneObject;

// The rectangle of an interface element, laid out in its parent's rectangle in canvas units.
//
// The anchors mark a box inside the parent rect, as fractions (0 to 1) of its width and height.
// The element is that box grown by `size`; its pivot (a fraction of its own rect) sits at the
// matching point of the box, moved by `anchoredPosition`. So with both anchors at one point, as
// by default, `size` is the element's size and its pivot lies `anchoredPosition` away from that
// point; with anchors (0, 0) and (1, 1) and a zero size it fills its parent.
//
// The parent rect is that of the nearest ancestor that is an element or carries a Canvas (which
// covers the screen); canvas units become pixels at the scale of the nearest canvas above. With
// no canvas above, the screen is the parent at one pixel per unit. The object's transform plays
// no part in the interface.
class RectTransform final : public Behaviour {
public:
    // Whether the object has a rect, so that it can be placed by anchored position.
    static bool IsInterfaceElement(const SceneObject& object);

    Vec2 AnchorMin() const { return _anchorMin; }
    Vec2 AnchorMax() const { return _anchorMax; }
    // Each anchor lies in 0 to 1, with min not past max on either axis; anything else is a
    // reported misuse and changes nothing.
    void SetAnchors(Vec2 min, Vec2 max);
    Vec2 Pivot() const { return _pivot; }
    void SetPivot(Vec2 pivot) { _pivot = pivot; }
    Vec2 AnchoredPosition() const { return _anchoredPosition; }
    void SetAnchoredPosition(Vec2 position) { _anchoredPosition = position; }
    Vec2 Size() const { return _size; }
    void SetSize(Vec2 size) { _size = size; }

    // The element's rectangle in screen pixels, through the parent chain up to the canvas and on
    // the scene's current screen.
    Rect ScreenRect() const;
    // The element's rectangle when its parent's children lay out in `parent`.
    Rect RectIn(const LayoutSpace& parent) const;

    // The space `object` covers when its parent's children lay out in `parent`, which its own
    // children then lay out in: a canvas covers the screen at its own scale, an element its
    // rect. Any other object is not placed, and its children lay out in `parent`.
    static std::optional<LayoutSpace> Place(const SceneObject& object, const LayoutSpace& parent);
    // The space of the scene's top-level objects: the whole screen at one pixel per unit.
    static LayoutSpace ScreenSpace(const Scene& scene);

private:
    friend struct engine::Reflect;
    static constexpr auto Fields() {
        constexpr FieldOptions optional{.optional = true};
        return std::tuple{Field("anchorMin", &RectTransform::_anchorMin, optional),
                          Field("anchorMax", &RectTransform::_anchorMax, optional),
                          Field("pivot", &RectTransform::_pivot, optional),
                          Field("anchoredPosition", &RectTransform::_anchoredPosition, optional),
                          Field("size", &RectTransform::_size, optional)};
    }
    static void Validate(const RectTransform& rect, ContentCheck& check);

    Vec2 _anchorMin{0.5f};
    Vec2 _anchorMax{0.5f};
    Vec2 _pivot{0.5f};
    Vec2 _anchoredPosition{0.0f};
    Vec2 _size{100.0f};
};

}  // namespace engine
