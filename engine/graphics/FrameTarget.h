#pragma once

#include <memory>

#include "engine/graphics/Pixels.h"

namespace engine::graphics {

// An offscreen framebuffer (RGBA8 colour, 24-bit depth) that frames are drawn into and read
// back from. Needs a current GL context.
class FrameTarget {
public:
    FrameTarget(int width, int height);
    FrameTarget(FrameTarget&&) noexcept;
    FrameTarget& operator=(FrameTarget&&) noexcept;
    ~FrameTarget();

    int Width() const;
    int Height() const;
    // Draws from now on go here.
    void Bind() const;
    // Returns once everything drawn so far is in the framebuffer.
    void Finish() const;
    // The drawn picture, into `out` (its storage is reused).
    void Read(Pixels& out) const;

private:
    struct Names;
    std::unique_ptr<Names> _names;
};

}  // namespace engine::graphics
