#pragma once

#include <array>
#include <cstdint>

#include "engine/input/InputFrame.h"
#include "engine/math/Vector.h"
#include "engine/scene/Live.h"
#include "engine/scene/PointerTargets.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutSpace.h"

namespace engine {

class Input;
class Scene;
class SceneObject;

// The interface event system of one scene. Once a frame, right after input is sampled,
// `Process` finds the element under each pointer and turns presses and releases into clicks.
//
// Pointers are the touches of the frame, by finger id, or the mouse (`MousePointerId`) when no
// finger touches. The scene is hit-tested only in frames in which a pointer acts (goes down,
// moves, goes up, comes or goes); a pointer at rest keeps what it was last found over. The elements
// that can be under a pointer are images that are pointer targets and buttons, enabled and on
// objects active in hierarchy; of those whose rect holds the point, the last in depth-first scene
// order is on top, since later siblings draw over earlier ones. A press over a button, or over a
// pointer target inside one, presses the nearest enabled button on that object or above it, if it
// is interactable, and selects it; a press over anything else clears the selection. A release over
// the button the same pointer pressed clicks it.
//
// Click handlers may hide or destroy buttons, create objects, fire events and request a scene
// load: every pointer's target is settled before the first handler runs, and each button is
// checked again when its turn comes. A frame without clicks allocates nothing.
class EventSystem final : public PointerTargets {
public:
    static constexpr int MousePointerId = -1;

    void Process(Scene& scene, const Input& input);

    // Judged by this frame's position of that pointer; false for a pointer not in this frame.
    bool IsPointerOverElement(int fingerId) const override;
    // A destroyed selected element counts as none.
    bool HasSelectedElement() const override { return static_cast<bool>(_selected); }
    Live<Button> SelectedElement() const { return _selected; }
    // Whether a pointer holds `button` pressed now, a press that can still become a click.
    bool IsPressed(const Button& button) const;

private:
    // With touches the mouse is not followed, so a frame has at most this many pointers.
    static constexpr int MaxPointers = InputFrame::MaxTouches;

    struct Pointer {
        int id = 0;
        Vec2 position{0.0f};
        bool down = false;
        bool up = false;
        bool overElement = false;  // as of the last hit test
        Live<Button> button;       // the button a press or release here would reach
    };
    struct Press {
        bool held = false;
        int pointerId = 0;
        Live<Button> button;
        std::uint64_t interruptions = 0;
    };
    using Hits = std::array<const SceneObject*, MaxPointers>;

    // Whether a pointer acted since the last frame: went down or up, moved, came or went.
    bool ReadPointers(const Input& input);
    void HitTest(const Scene& scene);
    void Visit(const SceneObject& object, const LayoutSpace& parent, Hits& hits) const;
    void DropBrokenPresses();
    void PressAt(const Pointer& pointer);
    void ReleaseAt(const Pointer& pointer);
    Press* HeldBy(int pointerId);
    Press* FreeSlot();

    std::array<Pointer, MaxPointers> _pointers{};
    int _pointerCount = 0;
    std::array<Press, MaxPointers> _presses{};
    Live<Button> _selected;
};

}  // namespace engine
