#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/InputSource.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Clock.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine::testing_support {

// Gives the input sampler what the test queued for the coming frame, then nothing.
class FrameFeed : public InputSource {
public:
    InputFrame Next(const Clock&) override { return std::exchange(next, InputFrame{}); }
    bool Finished() const override { return false; }

    InputFrame next;
};

// An awake scene with a screen, input and an event system, run one input phase at a time, and a
// record of the clicks of every button made through it.
class UiHarness {
public:
    UiHarness() {
        input.SetSource(&feed);
        scene.SetServices({.clock = &clock, .input = &input, .screen = &screen});
        scene.Awaken();
    }

    SceneObject& MakeCanvas(Vec2 referenceSize = {1080.0f, 1920.0f}) {
        SceneObject& object = scene.CreateObject("canvas");
        object.Add<Canvas>().SetReferenceSize(referenceSize);
        return object;
    }

    // An element whose anchors meet at `anchor`, so that `size` is its size in canvas units.
    RectTransform& MakeElement(SceneObject& parent, std::string name, Vec2 anchor, Vec2 pivot,
                               Vec2 position, Vec2 size) {
        SceneObject& object = scene.CreateObject(std::move(name), &parent);
        RectTransform& rect = object.Add<RectTransform>();
        rect.SetAnchors(anchor, anchor);
        rect.SetPivot(pivot);
        rect.SetAnchoredPosition(position);
        rect.SetSize(size);
        return rect;
    }

    // A button with an image face, centred `offset` units from its parent's centre.
    Button& MakeButton(SceneObject& parent, std::string name, Vec2 offset,
                       Vec2 size = {200.0f, 100.0f}) {
        return MakeButton(
            MakeElement(parent, std::move(name), {0.5f, 0.5f}, {0.5f, 0.5f}, offset, size));
    }
    // Makes `rect` a button with an image face, whose clicks are recorded under its object's
    // name.
    Button& MakeButton(RectTransform& rect) {
        SceneObject& object = rect.Object();
        object.Add<Image>();
        Button& button = object.Add<Button>();
        button.AddListener([this, &object] { clicks.push_back(object.Name()); });
        return button;
    }

    // Samples what is queued and runs the event system, as a frame's input phase does.
    void Frame() {
        clock.Advance(1.0f / 60.0f);
        input.Sample(clock);
        events.Process(scene, input);
    }
    void TouchFrame(std::initializer_list<Touch> touches) {
        InputFrame& frame = feed.next;
        for (const Touch& touch : touches) frame.touches[frame.touchCount++] = touch;
        // The first touch feeds the pointer, as a phone's does.
        const Touch& first = *touches.begin();
        frame.pointer = first.position;
        frame.primaryDown = first.phase == TouchPhase::Began;
        frame.primaryUp = first.phase == TouchPhase::Ended;
        frame.primaryHeld = !frame.primaryUp;
        Frame();
    }
    void MouseFrame(Vec2 at, bool down, bool up) {
        feed.next.pointer = at;
        feed.next.primaryDown = down;
        feed.next.primaryUp = up;
        Frame();
    }
    // A finger goes down at `at` in one frame and lifts there in the next.
    void Tap(Vec2 at, int finger = 0) {
        TouchFrame({{.fingerId = finger, .position = at, .phase = TouchPhase::Began}});
        TouchFrame({{.fingerId = finger, .position = at, .phase = TouchPhase::Ended}});
    }

    Clock clock;
    FrameFeed feed;
    Input input;
    ScreenSize screen;
    Scene scene;
    EventSystem events;
    std::vector<std::string> clicks;
};

}  // namespace engine::testing_support
