#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/time/Clock.h"

namespace engine {

class Content;
class InputSource;
class StoredSettings;
class TypeRegistry;

namespace di {
class Container;
}

// The game's run: game time, input, stored settings, content and scene loading. It lives for
// the whole run; each loaded scene lives until the next load replaces it.
//
// One frame (`Step`) runs, in this order: game time; input; start callbacks; per-frame
// callbacks; the per-frame and tick streams with due timers and delayed values; step routines
// whose wait has elapsed; awaited delays; animation state machines; value animations; late
// per-frame callbacks; pending destructions; a requested scene load.
class Runtime {
public:
    Runtime(const Content& content, const TypeRegistry& types, StoredSettings& settings);
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;
    ~Runtime();

    // Loads scene 0 at once; a load it requests takes effect at the end of the first frame.
    void Start();
    // One frame of 1 / target frame rate seconds.
    void Step();
    // One frame of a given duration (tests).
    void Step(float seconds);

    // Requests a single-scene load by index. It takes effect at the end of the current frame,
    // so the rest of the frame still runs in the old scene; of two requests the last one wins.
    // An index without a scene is a reported misuse.
    void LoadScene(int index);
    int ActiveSceneIndex() const;
    Scene* ActiveScene() const;

    void SetTargetFrameRate(int framesPerSecond);
    int TargetFrameRate() const { return _targetFrameRate; }

    // The screen in pixels; (0, 0) is its bottom left corner.
    void SetScreenSize(int width, int height);
    int ScreenWidth() const { return _screen.width; }
    int ScreenHeight() const { return _screen.height; }

    const Clock& Time() const { return _clock; }
    engine::Input& Input() { return _input; }
    void SetInputSource(InputSource* source) { _input.SetSource(source); }
    StoredSettings& Settings() { return _settings; }
    const engine::Content& Content() const { return _content; }

    // Tools (the program's timeline) learn of each loaded scene once it has started up.
    void OnSceneLoaded(std::function<void(Scene&)> observer);

private:
    class Loaded;

    void Load(int index);
    void Unload();

    const engine::Content& _content;
    const TypeRegistry& _types;
    StoredSettings& _settings;
    Clock _clock;
    engine::Input _input;
    std::unique_ptr<Loaded> _loaded;
    int _pendingLoad = -1;
    int _targetFrameRate = 60;
    ScreenSize _screen;
    std::vector<std::function<void(Scene&)>> _sceneObservers;
};

}  // namespace engine
