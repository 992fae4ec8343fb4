#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/InputSource.h"
#include "engine/scene/PointerTargets.h"
#include "engine/scene/SceneObject.h"
#include "game/gameplay/LevelController.h"
#include "tests/game/SceneHarness.h"

namespace knitting::testing {

// One finger (id 0) that tests put down, move and lift by hand. Each call takes effect in the
// next frame: `Tap` goes down there and lifts in the frame after; `Hold` goes down (or moves, if
// already down) and stays down until `Release`.
class TouchInput : public engine::InputSource {
public:
    void Tap(engine::Vec2 at = {540, 960}) {
        _at = at;
        _pressPending = true;
        _releasePending = true;
    }
    void Hold(engine::Vec2 at = {540, 960}) {
        _at = at;
        if (!_down) _pressPending = true;
    }
    void Release() { _releasePending = true; }

    engine::InputFrame Next(const engine::Clock&) override {
        engine::InputFrame frame;
        frame.pointer = _at;
        if (_pressPending) {
            _pressPending = false;
            _down = true;
            frame.primaryDown = frame.primaryHeld = true;
            Touch(frame, engine::TouchPhase::Began);
        } else if (_releasePending && _down) {
            _releasePending = false;
            _down = false;
            frame.primaryUp = true;
            Touch(frame, engine::TouchPhase::Ended);
        } else if (_down) {
            frame.primaryHeld = true;
            Touch(frame, engine::TouchPhase::Moved);
        }
        return frame;
    }
    bool Finished() const override { return !_pressPending && !_down; }

private:
    void Touch(engine::InputFrame& frame, engine::TouchPhase phase) const {
        frame.touchCount = 1;
        frame.touches[0] = {0, _at, phase};
    }

    engine::Vec2 _at{540, 960};
    bool _pressPending = false;
    bool _releasePending = false;
    bool _down = false;
};

// The interface event system reduced to one switch: whether the finger is over an element.
class FakeInterface : public engine::PointerTargets {
public:
    bool IsPointerOverElement(int) const override { return pointerOverElement; }
    bool HasSelectedElement() const override { return false; }

    bool pointerOverElement = false;
};

// The gameplay's scene: the shared scene harness with one finger put down by hand, a stand-in
// for the interface and a three-level table bound in the container. Add behaviours with `Add`
// (which injects them, as a scene load does), then `Start`.
class GameplayHarness : public SceneHarness {
public:
    GameplayHarness() : SceneHarness(StartUp::GameFlow) {
        input.SetSource(&touch);
        StandInForTheInterface(interface);
        container.BindInstance(levels);
    }
    ~GameplayHarness() { EndScene(); }

    engine::SceneObject& Object(std::string name, engine::SceneObject* parent = nullptr,
                                engine::Vec3 localPosition = engine::Vec3{0.0f}) {
        engine::SceneObject& object = scene.CreateObject(std::move(name), parent);
        object.Transform().SetLocalPosition(localPosition);
        return object;
    }
    // Adds a behaviour and injects it, as a scene load injects every behaviour (inactive ones
    // included) before any creation callback.
    template <class B>
    B& Add(engine::SceneObject& object) {
        B& behaviour = object.Add<B>();
        container.Inject(behaviour);
        return behaviour;
    }

private:
    static LevelController::LevelData Level(int parts) {
        LevelController::LevelData level;
        level.UIObjectSprites.assign(static_cast<std::size_t>(parts), nullptr);
        level.Colors = {{0.93f, 0.55f, 0.63f, 1.0f}, {0.45f, 0.62f, 0.86f, 1.0f}};
        level.ColorSprites = {nullptr, nullptr};
        level.RingValues = {0.0f, 0.15f, 0.3f, 0.45f, 0.6f, 0.8f, 1.0f};
        level.RingCounts = {3, 3, 3, 3, 3, 3};
        return level;
    }

public:
    // Three plausible levels; tests may change them before anything reads them.
    std::vector<LevelController::LevelData> levels{Level(3), Level(2), Level(3)};
    TouchInput touch;
    FakeInterface interface;
};

}  // namespace knitting::testing
