#pragma once

namespace engine::display {

// An OpenGL 3.3 core context with no window and no display server: EGL on Mesa, surfaceless.
// It is current on the creating thread for its whole life; drawing goes into a framebuffer
// object. Creating it without Mesa's drivers throws std::runtime_error with one line.
class HeadlessContext {
public:
    HeadlessContext();
    HeadlessContext(const HeadlessContext&) = delete;
    HeadlessContext& operator=(const HeadlessContext&) = delete;
    ~HeadlessContext();

private:
    void* _display = nullptr;
    void* _context = nullptr;
};

}  // namespace engine::display
