#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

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
};

void AddDrawingOptions(CLI::App& app, DrawingOptions& options);
// What is wrong with the drawing options given with the others, or empty.
std::string CheckDrawingOptions(const DrawingOptions& options, bool otherInput);

// Where a run that draws sends its frames: a window played in real time, or pictures written
// headless at every `every` seconds of game time and at each change of game state or level
// phase. Each frame is drawn after its step, from the scene as it stands; game time runs the
// same fixed steps as without drawing.
class Drawing {
public:
    // Opens the window or the headless context; throws engine::display::NoDisplay when a window
    // has no display, std::runtime_error for other failures.
    Drawing(const DrawingOptions& options, int width, int height);
    Drawing(const Drawing&) = delete;
    Drawing& operator=(const Drawing&) = delete;
    ~Drawing();

    // Follows the runtime's scenes; call before it starts.
    void Attach(engine::Runtime& runtime);
    // The window's input, recorded when asked; null without a window.
    engine::InputSource* Input();
    // Draws the frame just stepped, and writes it when a picture is due.
    void AfterFrame(engine::Runtime& runtime);

    bool Windowed() const { return _options.window; }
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
};

}  // namespace knitting
