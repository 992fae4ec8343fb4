/*
 * Draws the particles of all given effects as soft round discs in a single draw call. Draw asks
 * each effect for its live particles, turns each into a quad of two triangles facing the view, and
 * uploads them together. The quads are tested against the depth buffer, so the opaque meshes must
 * be drawn first for them to hide particles behind them.
 */
#include "engine/graphics/detail/ParticlePass.h"

#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/scene/SceneObject.h"

namespace engine::graphics::detail {

namespace {

constexpr const char* VertexShader = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec2 corner;
layout(location = 2) in vec4 color;
uniform mat4 viewProjection;
out vec2 fromCentre;
out vec4 tint;
void main() {
    fromCentre = corner;
    tint = color;
    gl_Position = viewProjection * vec4(position, 1.0);
}
)";

// fromCentre runs from -1 to 1 across the quad. The disc is solid up to radius 0.6 and fades out
// at 1; the quad's corners, at about 1.41, are discarded.
constexpr const char* FragmentShader = R"(#version 330 core
in vec2 fromCentre;
in vec4 tint;
out vec4 fragColor;
void main() {
    float edge = 1.0 - smoothstep(0.6, 1.0, length(fromCentre));
    if (edge <= 0.0) discard;
    fragColor = vec4(tint.rgb, tint.a * edge);
}
)";

// Two triangles that share the diagonal from (-1, -1) to (1, 1).
constexpr Vec2 Corners[6] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};

}  // namespace

ParticlePass::ParticlePass() : _program(LinkProgram(VertexShader, FragmentShader)) {
    _viewProjection = glGetUniformLocation(_program.Get(), "viewProjection");
    glBindVertexArray(_vertexArray.Get());
    glBindBuffer(GL_ARRAY_BUFFER, _buffer.Get());
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, corner)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);
}

void ParticlePass::Draw(const std::vector<const ParticleEffect*>& effects, const View& view,
                        DrawStats& stats) {
    _vertices.clear();
    // Room for every particle the effects can show, so that a frame with more live ones than
    // the last never allocates.
    std::size_t most = 0;
    for (const ParticleEffect* effect : effects) most += static_cast<std::size_t>(effect->Count());
    // Six vertices for each particle, so 100 particles reserve 600.
    _vertices.reserve(most * std::size(Corners));
    for (const ParticleEffect* effect : effects) {
        // The scratch array only grows and is shared by the effects, so entries from `live` on may
        // be left over from another effect and must not be read.
        if (static_cast<int>(_particles.size()) < effect->Count())
            _particles.resize(static_cast<std::size_t>(effect->Count()));
        const int live = effect->ParticlesAt(effect->Elapsed(), _particles);
        const Mat4 toWorld = effect->Transform().LocalToWorld();
        // The length of the transformed x axis serves as the scale in both directions of the quad.
        // At scale 2 a particle of size 0.5 gets a half width of 0.5 * 0.5 * 2 = 0.5.
        const float scale = glm::length(Vec3(toWorld[0]));
        for (int i = 0; i < live; ++i) {
            const ParticleEffect::Particle& particle = _particles[static_cast<std::size_t>(i)];
            const Vec3 centre = Vec3(toWorld * glm::vec4(particle.position, 1.0f));
            const float half = 0.5f * particle.size * scale;
            // Offsets along the view's own axes keep the quad facing the viewer however the effect
            // is turned.
            for (const Vec2 corner : Corners)
                _vertices.push_back(
                    {centre + (corner.x * half) * view.right + (corner.y * half) * view.up, corner,
                     particle.color});
        }
    }
    if (_vertices.empty()) return;
    glUseProgram(_program.Get());
    glUniformMatrix4fv(_viewProjection, 1, GL_FALSE, glm::value_ptr(view.viewProjection));
    glEnable(GL_DEPTH_TEST);
    // Particles are hidden by what is in front of them but write no depth, so their faded edges
    // cut no holes in one another.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBindVertexArray(_vertexArray.Get());
    glBindBuffer(GL_ARRAY_BUFFER, _buffer.Get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertices.size() * sizeof(Vertex)),
                 _vertices.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(_vertices.size()));
    glBindVertexArray(0);
    // Depth writes go back on for the code that follows, including any depth clear, which obeys
    // this mask.
    glDepthMask(GL_TRUE);
    ++stats.drawCalls;
    stats.triangles += static_cast<int>(_vertices.size() / 3);
}

}  // namespace engine::graphics::detail
