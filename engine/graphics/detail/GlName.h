#pragma once

#include <utility>

#include <epoxy/gl.h>

namespace engine::graphics::detail {

enum class GlKind { Buffer, VertexArray, Texture, Program, Framebuffer, Renderbuffer };

// One GL object, owned: moving passes it on, destruction deletes it. Only the graphics module
// sees these.
template <GlKind Kind>
class GlName {
public:
    GlName() = default;
    explicit GlName(GLuint name) : _name(name) {}
    GlName(GlName&& other) noexcept : _name(std::exchange(other._name, 0)) {}
    GlName& operator=(GlName&& other) noexcept {
        if (this != &other) {
            Delete();
            _name = std::exchange(other._name, 0);
        }
        return *this;
    }
    GlName(const GlName&) = delete;
    GlName& operator=(const GlName&) = delete;
    ~GlName() { Delete(); }

    static GlName Make() {
        GLuint name = 0;
        if constexpr (Kind == GlKind::Buffer) glGenBuffers(1, &name);
        if constexpr (Kind == GlKind::VertexArray) glGenVertexArrays(1, &name);
        if constexpr (Kind == GlKind::Texture) glGenTextures(1, &name);
        if constexpr (Kind == GlKind::Framebuffer) glGenFramebuffers(1, &name);
        if constexpr (Kind == GlKind::Renderbuffer) glGenRenderbuffers(1, &name);
        return GlName(name);
    }

    GLuint Get() const { return _name; }

private:
    void Delete() {
        if (_name == 0) return;
        if constexpr (Kind == GlKind::Buffer) glDeleteBuffers(1, &_name);
        if constexpr (Kind == GlKind::VertexArray) glDeleteVertexArrays(1, &_name);
        if constexpr (Kind == GlKind::Texture) glDeleteTextures(1, &_name);
        if constexpr (Kind == GlKind::Program) glDeleteProgram(_name);
        if constexpr (Kind == GlKind::Framebuffer) glDeleteFramebuffers(1, &_name);
        if constexpr (Kind == GlKind::Renderbuffer) glDeleteRenderbuffers(1, &_name);
        _name = 0;
    }

    GLuint _name = 0;
};

using Buffer = GlName<GlKind::Buffer>;
using VertexArray = GlName<GlKind::VertexArray>;
using Texture = GlName<GlKind::Texture>;
using Program = GlName<GlKind::Program>;
using Framebuffer = GlName<GlKind::Framebuffer>;
using Renderbuffer = GlName<GlKind::Renderbuffer>;

// Compiles and links a vertex and fragment shader pair; a GLSL error is a fault of the
// program itself and throws std::logic_error with the driver's log.
Program LinkProgram(const char* vertexSource, const char* fragmentSource);

// An RGBA8 texture from straight RGBA rows, top row first, sampled linearly, clamped.
Texture MakeTexture(int width, int height, const unsigned char* rgba);

}  // namespace engine::graphics::detail
