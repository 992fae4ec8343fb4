/*
 * Draws the scene's lit meshes in three steps: Collect walks the objects and appends an item for
 * each visible mesh, Draw sorts the items by key and issues them, and Clear empties the list
 * before the next frame's walk. Upload copies a mesh to the GPU the first time Collect meets it,
 * so Collect needs a current GL context as well. Items refer to their mesh by its index in
 * _meshes.
 */
#include "engine/graphics/detail/MeshPass.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>

#include "engine/mesh/Mesh.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/scene/SceneObject.h"

namespace engine::graphics::detail {

namespace {

constexpr const char* VertexShader = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
uniform mat4 model;
uniform mat4 viewProjection;
uniform mat3 normalMatrix;
out vec3 worldPosition;
out vec3 worldNormal;
void main() {
    vec4 world = model * vec4(position, 1.0);
    worldPosition = world.xyz;
    worldNormal = normalMatrix * normal;
    gl_Position = viewProjection * world;
}
)";

// One directional light, an ambient term and a soft highlight; faces seen from behind are lit
// as their front would be, so an open shape (a plane, a quad) looks the same from both sides.
constexpr const char* FragmentShader = R"(#version 330 core
in vec3 worldPosition;
in vec3 worldNormal;
uniform vec4 color;
uniform vec3 eye;
uniform vec3 toLight;
out vec4 fragColor;
void main() {
    vec3 n = normalize(worldNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 toEye = normalize(eye - worldPosition);
    float diffuse = max(dot(n, toLight), 0.0);
    float highlight = pow(max(dot(n, normalize(toLight + toEye)), 0.0), 24.0);
    vec3 lit = color.rgb * (0.45 + 0.6 * diffuse) + vec3(0.2 * highlight);
    fragColor = vec4(min(lit, vec3(1.0)), color.a);
}
)";

// Queues above this one draw after the opaque geometry, blended.
constexpr int LastOpaqueQueue = 2500;

// Opaque items come first, nearest first; transparent ones after them, by render queue and
// then farthest first; the mesh breaks ties. A depth is a non-negative float, whose bits sort
// as integers do.
std::uint64_t SortKey(bool transparent, int queue, float depth, std::uint32_t mesh) {
    // Depths behind the eye become 0, since a set sign bit would sort them after everything in
    // front.
    const std::uint64_t depthBits = std::bit_cast<std::uint32_t>(std::max(depth, 0.0f));
    // Only the low 16 bits fit. That is enough for a tie-break, as Item::mesh holds the full index
    // for drawing.
    const std::uint64_t meshBits = mesh & 0xFFFFu;
    if (!transparent) return (depthBits << 16) | meshBits;
    // Clamped to 15 bits so that the queue fills bits 48 to 62 and cannot spill into the
    // transparent flag at bit 63.
    const std::uint64_t queueBits = static_cast<std::uint64_t>(std::clamp(queue, 0, 0x7FFF));
    // Subtracting the depth bits turns their order round: depth 1 (0x3F800000) becomes 0xC07FFFFF
    // and depth 2 (0x40000000) becomes 0xBFFFFFFF, so the farther item gets the smaller key.
    return (1ull << 63) | (queueBits << 48) | ((0xFFFFFFFFull - depthBits) << 16) | meshBits;
}

}  // namespace

MeshPass::MeshPass() : _program(LinkProgram(VertexShader, FragmentShader)) {
    const GLuint program = _program.Get();
    _model = glGetUniformLocation(program, "model");
    _viewProjection = glGetUniformLocation(program, "viewProjection");
    _normalMatrix = glGetUniformLocation(program, "normalMatrix");
    _color = glGetUniformLocation(program, "color");
    _eye = glGetUniformLocation(program, "eye");
    _toLight = glGetUniformLocation(program, "toLight");
}

void MeshPass::Collect(const SceneObject& object, const View& view,
                       std::vector<const ParticleEffect*>& effects) {
    // Leaves out the whole subtree, not just this object.
    if (!object.ActiveSelf() || !object.Alive()) return;
    for (const auto& behaviour : object.Behaviours()) {
        if (!behaviour->Enabled()) continue;
        if (const auto* effect = dynamic_cast<const ParticleEffect*>(behaviour.get())) {
            if (effect->IsPlaying()) effects.push_back(effect);
            continue;
        }
        const auto* renderer = dynamic_cast<const MeshRenderer*>(behaviour.get());
        // Without triangles there is nothing to draw, and no GPU copy is made.
        if (!renderer || !renderer->Mesh() || renderer->Mesh()->indices.empty()) continue;
        const Material* material = renderer->SharedMaterial().get();
        const Color color = material ? material->MainColor() : Color{1.0f, 1.0f, 1.0f, 1.0f};
        const int queue = material ? material->RenderQueue() : 2000;
        // Either condition is enough: alpha 0.5 in queue 2000 is blended, and so is alpha 1 in
        // queue 3000, while queue 2500 with alpha 1 stays opaque.
        const bool transparent = color.a < 1.0f || queue > LastOpaqueQueue;
        const Mat4 model = object.Transform().LocalToWorld();
        // model[3] is the object's origin in world space. The view looks along -z, so the negated
        // z grows with distance; the whole mesh sorts by this one point.
        const float depth = -(view.view * model[3]).z;
        const std::uint32_t mesh = Upload(*renderer->Mesh());
        _items.push_back({SortKey(transparent, queue, depth, mesh), mesh, model, color});
    }
    for (int i = 0; i < object.ChildCount(); ++i) Collect(*object.Child(i), view, effects);
}

void MeshPass::Draw(const View& view, DrawStats& stats) {
    if (_items.empty()) return;
    // Opaque items nearest first let the depth test reject hidden fragments early; transparent
    // ones need farthest first to blend correctly.
    std::sort(_items.begin(), _items.end(),
              [](const Item& a, const Item& b) { return a.key < b.key; });
    glUseProgram(_program.Get());
    glUniformMatrix4fv(_viewProjection, 1, GL_FALSE, glm::value_ptr(view.viewProjection));
    glUniform3fv(_eye, 1, glm::value_ptr(view.eye));
    // Points from the surface towards the light, in world space, and has unit length because the
    // shader uses its dot product directly.
    const Vec3 toLight = glm::normalize(Vec3{0.35f, 0.8f, 0.5f});
    glUniform3fv(_toLight, 1, glm::value_ptr(toLight));
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    for (const Item& item : _items) {
        const bool transparent = (item.key >> 63) != 0;
        // Transparent items are still hidden by opaque ones in front, but write no depth, so they
        // cannot hide one another.
        if (transparent) {
            glEnable(GL_BLEND);
            glDepthMask(GL_FALSE);
        } else {
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
        }
        const glm::mat3 linear(item.model);
        // A flattened object shows nothing, and has no normals to light.
        if (std::abs(glm::determinant(linear)) < 1e-12f) continue;
        // The inverse transpose keeps normals perpendicular under uneven scale. Scaling x by 2
        // turns normal (1, 1, 0) into (0.5, 1, 0), still at right angles to the stretched surface
        // direction (2, -1, 0). The shader restores unit length.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
        glUniformMatrix4fv(_model, 1, GL_FALSE, glm::value_ptr(item.model));
        glUniformMatrix3fv(_normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
        glUniform4f(_color, item.color.r, item.color.g, item.color.b, item.color.a);
        const GpuMesh& mesh = _meshes[item.mesh];
        glBindVertexArray(mesh.vertexArray.Get());
        // The null pointer is an offset of 0 into the index buffer that the vertex array
        // remembers.
        glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats.drawCalls;
        stats.triangles += mesh.indexCount / 3;
    }
    // glClear obeys the depth mask too, so leaving it off would keep the next depth clear from
    // working.
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

std::uint32_t MeshPass::Upload(const mesh::Mesh& mesh) {
    // Found by address, so later changes to a mesh's vertices or indices do not reach the GPU
    // copy.
    if (const auto found = _slots.find(&mesh); found != _slots.end()) return found->second;
    GpuMesh gpu{VertexArray::Make(), Buffer::Make(), Buffer::Make(),
                static_cast<int>(mesh.indices.size())};
    glBindVertexArray(gpu.vertexArray.Get());
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices.Get());
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(mesh::Vertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    // The index buffer binding is stored in the bound vertex array, so this must come after
    // glBindVertexArray.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices.Get());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(mesh::Vertex),
                          reinterpret_cast<const void*>(offsetof(mesh::Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(mesh::Vertex),
                          reinterpret_cast<const void*>(offsetof(mesh::Vertex, normal)));
    // Unbound so that a later index buffer binding cannot change this mesh's vertex array.
    glBindVertexArray(0);
    // An index stays valid when _meshes grows and moves its elements, where a pointer would not.
    const auto slot = static_cast<std::uint32_t>(_meshes.size());
    _meshes.push_back(std::move(gpu));
    _slots.emplace(&mesh, slot);
    return slot;
}

}  // namespace engine::graphics::detail
