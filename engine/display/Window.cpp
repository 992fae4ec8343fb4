/*
 * Opens an SDL window with an OpenGL context and turns its events into pointer input for the game.
 * The constructor separates having no display, which throws NoDisplay, from other failures, and
 * gives back what it acquired before it throws. In each frame Poll drains SDL's events into the
 * pointer queue, Next takes one input frame from that queue, and Present swaps the buffers.
 */
#include "engine/display/Window.h"

#include <cstdlib>
#include <string>

#include <SDL.h>

namespace engine::display {

namespace {

[[noreturn]] void Fail(const char* what) {
    throw std::runtime_error(std::string("window: ") + what + ": " + SDL_GetError());
}

}  // namespace

Window::Window(int width, int height, const char* title) {
    // Without a display SDL would fall back to drawing offscreen, or print its own complaints.
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as no display.
    if (!(x11 && *x11) && !(wayland && *wayland))
        throw NoDisplay(
            "there is no display to open a window on; --screenshots DIR draws "
            "without one");
    // Touches reach the game as the mouse, the one finger it follows.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    // The opposite conversion is off, so a mouse click does not arrive a second time as a touch.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw NoDisplay("there is no display to open a window on (" + std::string(SDL_GetError()) +
                        "); --screenshots DIR draws without one");
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string name = driver ? driver : "";
    // SDL can start successfully on a driver that shows nothing, so success alone does not prove
    // that there is a screen.
    if (name == "offscreen" || name == "dummy" || name.empty()) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw NoDisplay(
            "there is no display to open a window on; --screenshots DIR draws "
            "without one");
    }
    // SDL reads these attributes when it creates the window and context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    // Without these Mesa may pick 10-bit channels.
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    _window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    if (!_window) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        Fail("cannot open");
    }
    _context = SDL_GL_CreateContext(_window);
    if (!_context) {
        SDL_DestroyWindow(_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        Fail("no OpenGL 3.3 core context");
    }
    // The program paces frames itself, so vsync cannot slow game time.
    SDL_GL_SetSwapInterval(0);
    // The size is asked for, not taken from the arguments, since the window system may grant
    // another one.
    SDL_GL_GetDrawableSize(_window, &_width, &_height);
}

Window::~Window() {
    // The context goes before the window it was created for, and the video subsystem last.
    SDL_GL_DeleteContext(_context);
    SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The result covers only the events of this call, so the caller must act on the first false. The
// loop goes on after a quit event and still empties the queue.
bool Window::Poll() {
    bool open = true;
    // In a window 600 high, y = 10 becomes 590. The height is read at each call, so a resize
    // handled earlier in the loop already counts for later events.
    const auto at = [&](int x, int y) {
        // SDL counts from the top; the game's screen from the bottom.
        return Vec2{static_cast<float>(x), static_cast<float>(_height - y)};
    };
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_KEYDOWN:
                if (event.key.keysym.sym == SDLK_ESCAPE) open = false;
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    SDL_GL_GetDrawableSize(_window, &_width, &_height);
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.button == SDL_BUTTON_LEFT)
                    _pointer.Press(at(event.button.x, event.button.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.button == SDL_BUTTON_LEFT) _pointer.Release();
                break;
            case SDL_MOUSEMOTION:
                _pointer.Move(at(event.motion.x, event.motion.y));
                break;
            default:
                break;
        }
    }
    return open;
}

void Window::Present() {
    SDL_GL_SwapWindow(_window);
}

// The clock plays no part: the input is what Poll has queued, so Poll should run first in a frame.
InputFrame Window::Next(const Clock&) {
    return _pointer.Next();
}

}  // namespace engine::display
