#pragma once

#include <stdexcept>

#include "engine/input/InputSource.h"
#include "engine/input/PointerQueue.h"

struct SDL_Window;

namespace engine::display {

// Asked for a window where there is no display to show it on.
struct NoDisplay : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// An SDL2 window with an OpenGL 3.3 core context (8-bit channels, 24-bit depth), current for
// its whole life, and the input source of what happens in it: the mouse's left button is the
// first touch, and a touch screen's first finger the same (SDL turns it into the mouse).
class Window : public InputSource {
public:
    // Throws NoDisplay when SDL would only draw offscreen, std::runtime_error for other
    // failures.
    Window(int width, int height, const char* title);
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window() override;

    // Takes in the events that came since the last call; false once the window was closed or
    // Escape pressed.
    bool Poll();
    // The size drawn at, which follows the window when it is resized.
    int Width() const { return _width; }
    int Height() const { return _height; }
    // Shows what was drawn into the default framebuffer.
    void Present();

    InputFrame Next(const Clock& clock) override;
    bool Finished() const override { return false; }

private:
    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    int _width = 0;
    int _height = 0;
    PointerQueue _pointer;
};

}  // namespace engine::display
