/*
 * Sends the frames of a run either to a window or to numbered picture files, and can record the
 * input on the way. The options are first checked, then the constructor creates the context and
 * what draws in it. Attach puts the recorder in front of the input source and follows scene loads,
 * and AfterFrame draws once a step is done. Subscriptions set up at a scene load raise a shared
 * flag on a change of state or phase, and AfterFrame turns that flag, or a time that has come,
 * into one picture. RunWindow paces the steps against the real clock.
 */
#include "app/Drawing.h"

#include "app/Timeline.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <thread>
#include <utility>

#include <CLI/CLI.hpp>

#include "engine/di/Container.h"
#include "engine/display/HeadlessContext.h"
#include "engine/display/Window.h"
#include "engine/graphics/FrameTarget.h"
#include "engine/graphics/PngFile.h"
#include "engine/graphics/Renderer.h"
#include "engine/input/ScriptRecorder.h"
#include "engine/reactive/ObservableValue.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Scene.h"
#include "game/state/GameStateManager.h"
#include "game/state/MechanicManager.h"

namespace knitting {

namespace fs = std::filesystem;

// The parser keeps references to the fields of options and fills them when it parses, so options
// must live at least that long.
void AddDrawingOptions(CLI::App& app, DrawingOptions& options) {
    app.add_flag("--window", options.window,
                 "play in a window in real time, the mouse as a finger (default screen 540x960)");
    app.add_option("--record", options.record,
                   "write the input played (in the window, by --autoplay or --script) as a "
                   "--script file");
    app.add_option("--screenshots", options.screenshots,
                   "draw headless and write DIR/frame-NNNNNN.png at every --every seconds of "
                   "game time and at each change of game state, level phase or screen");
    // The lower bound keeps out zero, with which the loop in AfterFrame that moves the next
    // picture time forward would not end.
    app.add_option("--every", options.every,
                   "with --screenshots, seconds of game time between pictures (default 0.5)")
        ->check(CLI::Range(0.001, 86400.0));
}

std::string CheckDrawingOptions(const DrawingOptions& options, bool otherInput) {
    if (options.window && !options.screenshots.empty())
        return "--window and --screenshots both choose where frames go; choose one";
    if (!options.record.empty() && !options.window && !otherInput)
        return "--record needs input to record: --window, --autoplay or --script";
    if (!options.screenshots.empty()) {
        // With an error code, a failed creation does not throw. The result is judged by whether
        // the folder is there afterwards, so one that already existed passes.
        std::error_code error;
        fs::create_directories(options.screenshots, error);
        if (!fs::is_directory(options.screenshots))
            return "--screenshots: cannot make the folder '" + options.screenshots + "'";
    }
    return {};
}

struct Drawing::Parts {
    // Exactly one of the two holds the context, declared before what draws in it.
    std::unique_ptr<engine::display::Window> window;
    std::unique_ptr<engine::display::HeadlessContext> headless;
    std::ofstream recordFile;
    // Writes into recordFile, which is declared earlier and is therefore destroyed later.
    std::unique_ptr<engine::ScriptRecorder> recorder;
    std::unique_ptr<engine::graphics::Renderer> renderer;
    std::unique_ptr<engine::graphics::FrameTarget> target;
    engine::graphics::Pixels pixels;
};

// The record file is opened first, so a path that cannot be written is reported before any window
// appears. The context must come before the target and the renderer, which are GL objects.
Drawing::Drawing(const DrawingOptions& options, int width, int height)
    : _options(options), _parts(std::make_unique<Parts>()) {
    Parts& parts = *_parts;
    if (!options.record.empty()) {
        parts.recordFile.open(options.record);
        if (!parts.recordFile)
            throw std::runtime_error("--record: cannot write '" + options.record + "'");
    }
    if (options.window) {
        parts.window = std::make_unique<engine::display::Window>(width, height, "Knitting");
    } else if (!options.screenshots.empty()) {
        parts.headless = std::make_unique<engine::display::HeadlessContext>();
        parts.target = std::make_unique<engine::graphics::FrameTarget>(width, height);
    }
    if (Draws()) parts.renderer = std::make_unique<engine::graphics::Renderer>();
}

// Defined here because Parts is complete only in this file, and its unique_ptr needs the full type
// to delete it.
Drawing::~Drawing() {
    // GL objects go while their context is still current.
    _parts->target.reset();
    _parts->renderer.reset();
}

// Drawing keeps ownership of the window, so the pointer is valid only as long as this object.
engine::InputSource* Drawing::Input() {
    return _parts->window.get();
}

// The runtime's input source must be set before this call, because the recorder wraps the one it
// finds. The runtime is then left with a pointer to the recorder and a callback that uses this
// object, so Drawing must live as long as the runtime runs.
void Drawing::Attach(engine::Runtime& runtime) {
    Parts& parts = *_parts;
    if (parts.recordFile.is_open() && runtime.Input().Source()) {
        parts.recorder =
            std::make_unique<engine::ScriptRecorder>(*runtime.Input().Source(), parts.recordFile);
        runtime.SetInputSource(parts.recorder.get());
    }
    runtime.OnSceneLoaded([this](engine::Scene& scene) {
        _changed = true;
        // The handles belong to the scene before, and a scene without a container leaves the list
        // empty.
        _screens.clear();
        if (!scene.HasContainer()) return;
        engine::di::Container& container = scene.Container();
        for (const NamedScreen& screen : ScreensOf(container))
            _screens.emplace_back(screen.object, screen.object && screen.object->ActiveSelf());
        // The value replayed at once is the one already in force: the load itself counts.
        container.Resolve<GameStateManager>().GameStateValue.AsStream().Subscribe(
            [this](GameStates) { _changed = true; });
        container.Resolve<MechanicManager>().MechanicStateValue.AsStream().Subscribe(
            [this](MechanicState) { _changed = true; });
    });
}

void Drawing::AfterFrame(engine::Runtime& runtime) {
    engine::Scene* scene = runtime.ActiveScene();
    if (!scene || !Draws()) return;
    Parts& parts = *_parts;
    if (parts.window) {
        parts.renderer->Draw(*scene);
        parts.window->Present();
        return;
    }
    // The loop goes through the whole list without stopping at the first difference, so several
    // screens that change in one frame give one picture.
    for (auto& [screen, shown] : _screens)
        if (const bool now = screen && screen->ActiveSelf(); now != shown) {
            shown = now;
            _changed = true;
        }
    const double now = runtime.Time().Now();
    const bool due = now >= _nextShot - engine::Deadline::Tolerance;
    if (!due && !_changed) return;
    // Only a picture that was due moves the schedule. With 0.5 s between pictures, a change at 0.3
    // s is drawn at once and the next regular picture stays at 0.5 s. If a frame lands at 1.2 s,
    // the time moves from 0.5 over 1.0 to 1.5 and one picture is written, not two.
    if (due)
        while (_nextShot <= now + engine::Deadline::Tolerance) _nextShot += _options.every;
    _changed = false;
    parts.target->Bind();
    parts.renderer->Draw(*scene);
    parts.target->Read(parts.pixels);
    // Large enough for the longest 64-bit frame number: 6 + 20 + 4 characters and the terminator
    // make 31. Frame 42 becomes frame-000042.png.
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06llu.png",
                  static_cast<unsigned long long>(runtime.Time().Frame()));
    engine::graphics::WritePng(fs::path(_options.screenshots) / name, parts.pixels);
}

// Needs the window, so it may be called only when Windowed() is true.
void Drawing::RunWindow(engine::Runtime& runtime, const std::function<void()>& step,
                        std::optional<double> until) {
    engine::display::Window& window = *_parts->window;
    using Clock = std::chrono::steady_clock;
    const auto frame = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(1.0 / runtime.TargetFrameRate()));
    auto next = Clock::now();
    while (window.Poll()) {
        if (until && runtime.Time().Now() >= *until - engine::Deadline::Tolerance) break;
        // Passed on before each step, so a resized window takes effect in the same frame.
        runtime.SetScreenSize(window.Width(), window.Height());
        step();
        // Counted from the previous target and not from the present time, so small delays in
        // waking up do not add up.
        next += frame;
        const auto now = Clock::now();
        // A frame that took too long is not made up for by rushing the ones after it.
        if (next < now - frame) next = now;
        std::this_thread::sleep_until(next);
    }
}

}  // namespace knitting
