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
    const BehaviourType& image = TypeOf<Image>();
    const BehaviourType& button = TypeOf<Button>();
    for (const auto& behaviour : object.Behaviours()) {
        if (!behaviour->Enabled()) continue;
        const BehaviourType& type = behaviour->Type();
        if (&type == &image && static_cast<const Image&>(*behaviour).RaycastTarget()) return true;
        if (&type == &button) return true;
    }
    return false;
}

// The button a press on `object` reaches: the nearest enabled one on it or above it. Its
// ancestors are active, since the object is.
Live<Button> NearestButton(const SceneObject& object) {
    for (const SceneObject* at = &object; at; at = at->Parent())
        for (const auto& behaviour : at->Behaviours())
            if (&behaviour->Type() == &TypeOf<Button>() && behaviour->Enabled())
                return Live<Button>(static_cast<Button&>(*behaviour));
    return {};
}

}  // namespace

void EventSystem::Process(Scene& scene, const Input& input) {
    if (ReadPointers(input)) HitTest(scene);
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

bool EventSystem::ReadPointers(const Input& input) {
    const InputFrame& frame = input.Frame();
    const bool mouse = frame.touchCount <= 0;
    const int count = mouse ? 1 : std::min(frame.touchCount, MaxPointers);
    bool acted = count != _pointerCount;
    for (int i = 0; i < count; ++i) {
        const Touch* touch = mouse ? nullptr : &frame.touches[static_cast<std::size_t>(i)];
        const int id = touch ? touch->fingerId : MousePointerId;
        const Vec2 position = touch ? touch->position : frame.pointer;
        Pointer& pointer = _pointers[static_cast<std::size_t>(i)];
        pointer.down = touch ? touch->phase == TouchPhase::Began : frame.primaryDown;
        pointer.up = touch ? touch->phase == TouchPhase::Ended : frame.primaryUp;
        acted =
            acted || pointer.down || pointer.up || id != pointer.id || position != pointer.position;
        pointer.id = id;
        pointer.position = position;
    }
    _pointerCount = count;
    return acted;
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
