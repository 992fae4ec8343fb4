#pragma once

#include <tuple>

#include "engine/math/Vector.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/LayoutSpace.h"
#include "engine/ui/Rect.h"

namespace engine {

// The root of an interface tree. It covers the whole screen, read from the scene each time so
// that a change of screen size during a run takes effect at once, and lays its elements out in
// units of the reference size.
//
// Units scale to pixels by screen width over reference width alone. The game is laid out for a
// portrait phone: matching the width keeps a row of buttons spanning the screen on every phone,
// and a taller or shorter screen only gains or loses room at the top and bottom, which the
// elements' anchors take up. The reference height records the aspect the layout was made for.
class Canvas final : public Behaviour {
public:
    Vec2 ReferenceSize() const { return _referenceSize; }
    // Both components positive; anything else is a reported misuse and changes nothing.
    void SetReferenceSize(Vec2 size);

    // Pixels per canvas unit on the current screen.
    float Scale() const;
    // The whole screen.
    Rect ScreenRect() const;
    // What the canvas's children lay out in.
    LayoutSpace ChildSpace() const { return {ScreenRect(), Scale()}; }

private:
    friend struct engine::Reflect;
    static constexpr auto Fields() {
        return std::tuple{Field("referenceSize", &Canvas::_referenceSize, {.optional = true})};
    }
    static void Validate(const Canvas& canvas, ContentCheck& check);

    Vec2 _referenceSize{1080.0f, 1920.0f};
};

}  // namespace engine
