#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Live.h"
#include "engine/scene/SceneObject.h"

namespace CLI {
class App;
}
namespace engine {
class InputSource;
class Runtime;
}  // namespace engine

namespace knitting {

struct DrawingOptions {
    bool window = false;
    std::string record;
    std::string screenshots;
    double every = 0.5;

    bool Any() const { return window || !record.empty() || !screenshots.empty(); }
};

void AddDrawingOptions(CLI::App& app, DrawingOptions& options);
// What is wrong with the drawing options given with the others, or empty.
std::string CheckDrawingOptions(const DrawingOptions& options, bool otherInput);

// Where a run that draws sends its frames: a window played in real time, or pictures written
// headless at every `every` seconds of game time and at each change of game state, level
// phase or screen shown. Each frame is drawn after its step, from the scene as it stands; game time
// runs the same fixed steps as without drawing. It also records the input played, when asked,
// whether it comes from the window, a script or autoplay.
class Drawing {
public:
    // Opens the window or the headless context, if it draws; throws engine::display::NoDisplay when
    // a window has no display, std::runtime_error for other failures.
    Drawing(const DrawingOptions& options, int width, int height);
    Drawing(const Drawing&) = delete;
    Drawing& operator=(const Drawing&) = delete;
    ~Drawing();

    // The window's input; null without a window.
    engine::InputSource* Input();
    // Follows the runtime's scenes, and records the input source it was given; call before it
    // starts.
    void Attach(engine::Runtime& runtime);
    // Draws the frame just stepped, and writes it when a picture is due.
    void AfterFrame(engine::Runtime& runtime);

    bool Windowed() const { return _options.window; }
    bool Draws() const { return _options.window || !_options.screenshots.empty(); }
    // Steps in real time at the runtime's frame rate until the window closes, Escape is
    // pressed or `until` seconds of game time have run.
    void RunWindow(engine::Runtime& runtime, const std::function<void()>& step,
                   std::optional<double> until);

private:
    struct Parts;

    DrawingOptions _options;
    std::unique_ptr<Parts> _parts;
    double _nextShot = 0.0;
    bool _changed = false;
    // The screens of the loaded scene and whether each was shown at the last frame.
    std::vector<std::pair<engine::Live<engine::SceneObject>, bool>> _screens;
};

}  // namespace knitting
