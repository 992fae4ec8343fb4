/*
 * Draws one frame of a scene by setting the shared GL state, clearing, and running the mesh,
 * particle and interface passes in that order. Collecting meshes also gathers the particle
 * effects, so the walk over the scene's roots must come before both draws. Without a main camera
 * the frame is cleared to black and only the interface is drawn.
 */
#include "engine/graphics/Renderer.h"

#include <vector>

#include "engine/graphics/detail/InterfacePass.h"
#include "engine/graphics/detail/MeshPass.h"
#include "engine/graphics/detail/ParticlePass.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace engine::graphics {

struct Renderer::Passes {
    detail::MeshPass meshes;
    detail::ParticlePass particles;
    detail::InterfacePass interface;
    std::vector<const ParticleEffect*> effects;
};

Renderer::Renderer() : _passes(std::make_unique<Passes>()) {}

Renderer::~Renderer() = default;

DrawStats Renderer::Draw(const Scene& scene) {
    DrawStats stats;
    const ScreenSize& screen = scene.Screen();
    glViewport(0, 0, screen.width, screen.height);
    // Blending keeps the frame opaque: colour mixes by alpha, the stored alpha stays 1.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    // glClear obeys the depth mask, so with depth writes left off the old depths would survive the
    // clear.
    glDepthMask(GL_TRUE);
    const Live<Camera> camera = Camera::Main(scene);
    const Color clear = camera ? camera->BackgroundColor() : Color{0.0f, 0.0f, 0.0f, 1.0f};
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Passes& passes = *_passes;
    if (camera) {
        const detail::View view = detail::View::Of(*camera);
        // Both lists outlive the frame, so they are emptied first or the last frame's entries
        // would be drawn again.
        passes.meshes.Clear();
        passes.effects.clear();
        for (const auto& root : scene.Roots()) passes.meshes.Collect(*root, view, passes.effects);
        passes.meshes.Draw(view, stats);
        passes.particles.Draw(passes.effects, view, stats);
    }
    passes.interface.Draw(scene, stats);
    return stats;
}

}  // namespace engine::graphics
