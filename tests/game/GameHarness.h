#pragma once

#include <filesystem>
#include <optional>

#include "engine/content/Content.h"
#include "engine/content/TypeRegistry.h"
#include "engine/di/Container.h"
#include "engine/input/InputSource.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/storage/StoredSettings.h"
#include "game/wiring/GameTypes.h"

namespace knitting::testing {

// Input that tests set frame by frame: a touch goes down at a press and is released the next
// frame unless held.
class ManualInput : public engine::InputSource {
public:
    void Press(engine::Vec2 position = {540, 960}) {
        _pressAt = position;
        _pressPending = true;
    }
    engine::InputFrame Next(const engine::Clock&) override {
        engine::InputFrame frame;
        if (_pressPending) {
            _pressPending = false;
            frame.primaryDown = frame.primaryHeld = true;
            frame.pointer = _pressAt;
            frame.touchCount = 1;
            frame.touches[0] = {0, _pressAt, engine::TouchPhase::Began};
            _down = true;
        } else if (_down) {
            _down = false;
            frame.primaryUp = true;
            frame.pointer = _pressAt;
            frame.touchCount = 1;
            frame.touches[0] = {0, _pressAt, engine::TouchPhase::Ended};
        }
        return frame;
    }
    bool Finished() const override { return !_pressPending && !_down; }

private:
    engine::Vec2 _pressAt{0.0f};
    bool _pressPending = false;
    bool _down = false;
};

// The game as the program runs it, on the project's own content, with settings in memory or in
// a file.
class GameHarness {
public:
    explicit GameHarness(engine::StoredSettings settings = {})
        : _content(LoadContent()),
          _settings(std::move(settings)),
          runtime(*_content, _types, _settings) {
        runtime.SetInputSource(&input);
    }

    // Boots and runs the frame in which the game scene loads.
    void BootToGameScene() {
        runtime.Start();
        runtime.Step();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) runtime.Step();
    }
    engine::Scene& Scene() { return *runtime.ActiveScene(); }
    engine::di::Container& Container() { return Scene().Container(); }
    template <class T>
    T& Resolve() {
        return Container().Resolve<T>();
    }
    engine::StoredSettings& Settings() { return _settings; }

private:
    engine::Content LoadContent() {
        RegisterGameTypes(_types);
        return engine::Content::Load(KNITTING_CONTENT_DIR, _types);
    }

    engine::TypeRegistry _types;
    std::optional<engine::Content> _content;
    engine::StoredSettings _settings;

public:
    ManualInput input;
    engine::Runtime runtime;
};

}  // namespace knitting::testing
