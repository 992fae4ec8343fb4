#pragma once

#include <memory>

namespace engine {
class Scene;
}

namespace engine::graphics {

// What one frame took.
struct DrawStats {
    int drawCalls = 0;
    int triangles = 0;
};

// Draws a scene into the bound framebuffer at the scene's screen size: from the main camera,
// the meshes of every active, enabled renderer (opaque ones front to back, then transparent ones
// by render queue, back to front), the playing particle effects, then the interface. It only
// reads the scene. Needs a current OpenGL 3.3 core context for its whole life; GPU copies of
// meshes, pictures and glyphs are made on first use and kept.
class Renderer {
public:
    Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    ~Renderer();

    DrawStats Draw(const Scene& scene);

private:
    struct Passes;
    std::unique_ptr<Passes> _passes;
};

}  // namespace engine::graphics
