#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <optional>

#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Whether something on the object can be under a pointer.
bool HoldsPointerTarget(const SceneObject& object) {
    for (const auto& behaviour : object.Behaviours()) {
        if (!behaviour->Enabled()) continue;
        if (const auto* image = dynamic_cast<const Image*>(behaviour.get());
            image && image->RaycastTarget())
            return true;
        if (dynamic_cast<const Button*>(behaviour.get())) return true;
    }
    return false;
}

// The button a press on `object` reaches: the nearest enabled one on it or above it. Its
// ancestors are active, since the object is.
Live<Button> NearestButton(const SceneObject& object) {
    for (const SceneObject* at = &object; at; at = at->Parent())
        for (const auto& behaviour : at->Behaviours())
            if (auto* button = dynamic_cast<Button*>(behaviour.get()); button && button->Enabled())
                return Live<Button>(*button);
    return {};
}

}  // namespace

void EventSystem::Process(Scene& scene, const Input& input) {
    ReadPointers(input);
    HitTest(scene);
    DropBrokenPresses();
    // Targets are settled for every pointer; handlers run from here on.
    for (int i = 0; i < _pointerCount; ++i) {
        const Pointer& pointer = _pointers[static_cast<std::size_t>(i)];
        if (pointer.down) PressAt(pointer);
        if (pointer.up) ReleaseAt(pointer);
    }
}

bool EventSystem::IsPointerOverElement(int fingerId) const {
    for (int i = 0; i < _pointerCount; ++i) {
        const Pointer& pointer = _pointers[static_cast<std::size_t>(i)];
        if (pointer.id == fingerId) return pointer.overElement;
    }
    return false;
}

bool EventSystem::IsPressed(const Button& button) const {
    return std::any_of(_presses.begin(), _presses.end(), [&](const Press& press) {
        return press.held && press.button.Get() == &button;
    });
}

void EventSystem::ReadPointers(const Input& input) {
    const InputFrame& frame = input.Frame();
    if (frame.touchCount <= 0) {
        _pointers[0] = {.id = MousePointerId,
                        .position = frame.pointer,
                        .down = frame.primaryDown,
                        .up = frame.primaryUp,
                        .overElement = false,
                        .button = {}};
        _pointerCount = 1;
        return;
    }
    _pointerCount = std::min(frame.touchCount, MaxPointers);
    for (int i = 0; i < _pointerCount; ++i) {
        const Touch& touch = frame.touches[static_cast<std::size_t>(i)];
        _pointers[static_cast<std::size_t>(i)] = {.id = touch.fingerId,
                                                  .position = touch.position,
                                                  .down = touch.phase == TouchPhase::Began,
                                                  .up = touch.phase == TouchPhase::Ended,
                                                  .overElement = false,
                                                  .button = {}};
    }
}

void EventSystem::HitTest(const Scene& scene) {
    Hits hits{};
    const LayoutSpace screen = RectTransform::ScreenSpace(scene);
    for (const auto& root : scene.Roots()) Visit(*root, screen, hits);
    for (int i = 0; i < _pointerCount; ++i) {
        Pointer& pointer = _pointers[static_cast<std::size_t>(i)];
        const SceneObject* hit = hits[static_cast<std::size_t>(i)];
        pointer.overElement = hit != nullptr;
        pointer.button = hit ? NearestButton(*hit) : Live<Button>();
    }
}

// Depth-first, so a later hit is one drawn over the earlier ones.
void EventSystem::Visit(const SceneObject& object, const LayoutSpace& parent, Hits& hits) const {
    // Only reached through active parents, so the object's own flag settles its activity.
    if (!object.ActiveSelf() || !object.Alive()) return;
    const std::optional<LayoutSpace> placed = RectTransform::Place(object, parent);
    const LayoutSpace& space = placed ? *placed : parent;
    if (placed && HoldsPointerTarget(object))
        for (int i = 0; i < _pointerCount; ++i)
            if (space.rect.Contains(_pointers[static_cast<std::size_t>(i)].position))
                hits[static_cast<std::size_t>(i)] = &object;
    for (int i = 0; i < object.ChildCount(); ++i) Visit(*object.Child(i), space, hits);
}

// A press ends without a click when its pointer is gone from the frame (the mouse once fingers
// touch) or its button stopped taking the pointer.
void EventSystem::DropBrokenPresses() {
    for (Press& press : _presses) {
        if (!press.held) continue;
        const bool present =
            std::any_of(_pointers.begin(), _pointers.begin() + _pointerCount,
                        [&](const Pointer& pointer) { return pointer.id == press.pointerId; });
        if (!present || !press.button || !press.button->TakesPointer()) press = {};
    }
}

void EventSystem::PressAt(const Pointer& pointer) {
    Press* press = HeldBy(pointer.id);
    if (!press) press = FreeSlot();
    const Live<Button>& button = pointer.button;
    if (button && button->TakesPointer()) {
        _selected = button;
        if (press)
            *press = {.held = true,
                      .pointerId = pointer.id,
                      .button = button,
                      .interruptions = button->Interruptions()};
    } else {
        _selected = {};
        if (press) *press = {};
    }
}

void EventSystem::ReleaseAt(const Pointer& pointer) {
    Press* press = HeldBy(pointer.id);
    if (!press) return;
    const Live<Button> pressed = std::move(press->button);
    const std::uint64_t interruptions = press->interruptions;
    *press = {};
    // An earlier click of this frame may have hidden or disabled it since the hit test.
    if (pressed && pressed == pointer.button && pressed->TakesPointer() &&
        pressed->Interruptions() == interruptions)
        pressed->Click();
}

EventSystem::Press* EventSystem::HeldBy(int pointerId) {
    for (Press& press : _presses)
        if (press.held && press.pointerId == pointerId) return &press;
    return nullptr;
}

EventSystem::Press* EventSystem::FreeSlot() {
    for (Press& press : _presses)
        if (!press.held) return &press;
    return nullptr;
}

}  // namespace engine
