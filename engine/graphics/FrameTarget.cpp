/*
 * Wraps a framebuffer with a colour and a depth renderbuffer, for drawing without a window. The
 * constructor allocates and attaches both and leaves the new framebuffer bound. Callers bind it,
 * draw, and then read the picture back, which flips it from GL's row order to that of Pixels.
 */
#include "engine/graphics/FrameTarget.h"

#include <cstring>
#include <stdexcept>

#include "engine/graphics/detail/GlName.h"

namespace engine::graphics {

// The initialisers create the GL names, so making a Names already needs a current context.
struct FrameTarget::Names {
    int width = 0;
    int height = 0;
    detail::Framebuffer framebuffer = detail::Framebuffer::Make();
    detail::Renderbuffer color = detail::Renderbuffer::Make();
    detail::Renderbuffer depth = detail::Renderbuffer::Make();
};

FrameTarget::FrameTarget(int width, int height) : _names(std::make_unique<Names>()) {
    _names->width = width;
    _names->height = height;
    glBindRenderbuffer(GL_RENDERBUFFER, _names->color.Get());
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, _names->depth.Get());
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, _names->framebuffer.Get());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                              _names->color.Get());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                              _names->depth.Get());
    // The driver judges size and formats together only here, once both buffers are attached.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        throw std::runtime_error("drawing: a " + std::to_string(width) + "x" +
                                 std::to_string(height) + " framebuffer cannot be made");
}

// These are defaulted here, where Names is complete, because the unique_ptr must be able to delete
// it. A moved-from target holds no Names and may only be assigned to or destroyed.
FrameTarget::FrameTarget(FrameTarget&&) noexcept = default;
FrameTarget& FrameTarget::operator=(FrameTarget&&) noexcept = default;
FrameTarget::~FrameTarget() = default;

int FrameTarget::Width() const {
    return _names->width;
}

int FrameTarget::Height() const {
    return _names->height;
}

void FrameTarget::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, _names->framebuffer.Get());
}

void FrameTarget::Finish() const {
    glFinish();
}

void FrameTarget::Read(Pixels& out) const {
    const int width = _names->width;
    const int height = _names->height;
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    out.width = width;
    out.height = height;
    out.rgba.resize(row * static_cast<std::size_t>(height));
    // Reading takes the bound framebuffer, so the target is bound first, and it stays bound
    // afterwards.
    Bind();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
    // GL reads from the bottom row up; pictures run from the top.
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* top = out.rgba.data() + row * static_cast<std::size_t>(y);
        // With a height of 5, rows 0 and 4 swap, then 1 and 3, while row 2 stays in place.
        std::uint8_t* bottom = out.rgba.data() + row * static_cast<std::size_t>(height - 1 - y);
        std::swap_ranges(top, top + row, bottom);
    }
}

}  // namespace engine::graphics
