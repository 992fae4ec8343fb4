#pragma once

#include <memory>
#include <tuple>
#include <utility>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Reflect.h"

namespace engine {

class Material;
namespace mesh {
struct Mesh;
}

// Draws a mesh with a material. `SharedMaterial` may be shared with other renderers;
// `OwnMaterial` is this renderer's own copy of it, made on first use and the same object
// afterwards, so changing it reaches no other object. A clone never shares the source's own
// copy.
//
// The renderer draws its shared material. Making the own copy also makes it the renderer's
// shared material, so from then on both read the same object; assigning another shared
// material later draws that one, and a later own copy is made from it. Without a shared
// material the own copy starts as a default material.
//
// Only a reference to the own copy held across an assignment of a shared material can outlive
// it; callers use the returned reference at once.
class MeshRenderer : public Behaviour {
public:
    const std::shared_ptr<Material>& SharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);
    Material& OwnMaterial();

    // The shape it draws, shared with every renderer that names the same one; null for none.
    const mesh::Mesh* Mesh() const { return _mesh.get(); }
    void SetMesh(std::shared_ptr<const mesh::Mesh> mesh) { _mesh = std::move(mesh); }

    // Cloning: the copy shares the source's shared material (an authored field) and gets a
    // new copy of the source's own material, if it has one.
    void CopyRuntimeState(const MeshRenderer& source);

private:
    friend struct engine::Reflect;
    // "mesh" is a shape description (see the README); a renderer without one draws nothing.
    static constexpr auto Fields() {
        return std::tuple{engine::Field("material", &MeshRenderer::_sharedMaterial),
                          engine::Field("mesh", &MeshRenderer::_mesh, {.optional = true})};
    }

    std::shared_ptr<Material> _sharedMaterial;
    std::shared_ptr<Material> _ownMaterial;
    std::shared_ptr<const mesh::Mesh> _mesh;
};

// The same for a skinned mesh (the ropes).
class SkinnedMeshRenderer : public MeshRenderer {};

}  // namespace engine
