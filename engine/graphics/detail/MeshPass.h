#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/graphics/Renderer.h"
#include "engine/graphics/detail/GlName.h"
#include "engine/graphics/detail/View.h"
#include "engine/math/Color.h"

namespace engine {
class ParticleEffect;
class SceneObject;
namespace mesh {
struct Mesh;
}
}  // namespace engine

namespace engine::graphics::detail {

// The lit meshes of a frame: one walk of the scene into a list of draw items, sorted by one
// key, then drawn in that order.
class MeshPass {
public:
    MeshPass();

    // Walks the active objects of the scene; the particle effects that play are listed in
    // `effects` for the particle pass.
    void Collect(const SceneObject& object, const View& view,
                 std::vector<const ParticleEffect*>& effects);
    void Draw(const View& view, DrawStats& stats);
    void Clear() { _items.clear(); }

private:
    struct GpuMesh {
        VertexArray vertexArray;
        Buffer vertices;
        Buffer indices;
        int indexCount = 0;
    };
    struct Item {
        std::uint64_t key = 0;
        std::uint32_t mesh = 0;
        Mat4 model{1.0f};
        Color color;
    };

    // Uploaded once per mesh; meshes live as long as the content that made them.
    std::uint32_t Upload(const mesh::Mesh& mesh);

    Program _program;
    int _model = -1, _viewProjection = -1, _normalMatrix = -1, _color = -1, _eye = -1,
        _toLight = -1;
    std::unordered_map<const mesh::Mesh*, std::uint32_t> _slots;
    std::vector<GpuMesh> _meshes;
    std::vector<Item> _items;
};

}  // namespace engine::graphics::detail
