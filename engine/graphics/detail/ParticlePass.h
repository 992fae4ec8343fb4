#pragma once

#include <vector>

#include "engine/graphics/Renderer.h"
#include "engine/graphics/detail/GlName.h"
#include "engine/graphics/detail/View.h"
#include "engine/render/ParticleEffect.h"

namespace engine::graphics::detail {

// The particles of the playing effects as soft round quads facing the camera, blended over
// the meshes, all in one draw.
class ParticlePass {
public:
    ParticlePass();

    void Draw(const std::vector<const ParticleEffect*>& effects, const View& view,
              DrawStats& stats);

private:
    struct Vertex {
        Vec3 position;
        Vec2 corner;
        Color color;
    };

    Program _program;
    int _viewProjection = -1;
    VertexArray _vertexArray = VertexArray::Make();
    Buffer _buffer = Buffer::Make();
    std::vector<ParticleEffect::Particle> _particles;
    std::vector<Vertex> _vertices;
};

}  // namespace engine::graphics::detail
