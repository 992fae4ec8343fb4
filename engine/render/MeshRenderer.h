#pragma once

#include <memory>
#include <tuple>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Reflect.h"

namespace engine {

class Material;

// Draws a mesh with a material. `SharedMaterial` may be shared with other renderers;
// `OwnMaterial` is this renderer's own copy of it, made on first use and the same object
// afterwards, so changing it reaches no other object. A clone never shares the source's own
// copy.
//
// The shared material stays the shared one after the own copy exists; what is drawn is the own
// copy if there is one, else the shared material. Assigning a shared material once the own
// copy exists resets the copy to the new material's values, keeping it the same object, so
// that a reference to it never dangles. Without a shared material the own copy starts as a
// default material.
class MeshRenderer : public Behaviour {
public:
    const std::shared_ptr<Material>& SharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);
    Material& OwnMaterial();

    // Cloning: the copy shares the source's shared material (an authored field) and gets a
    // new copy of the source's own material, if it has one.
    void CopyRuntimeState(const MeshRenderer& source);

private:
    friend struct engine::Reflect;
    static constexpr auto Fields() {
        return std::tuple{engine::Field("material", &MeshRenderer::_sharedMaterial)};
    }

    std::shared_ptr<Material> _sharedMaterial;
    std::shared_ptr<Material> _ownMaterial;
};

// The same for a skinned mesh (the ropes).
class SkinnedMeshRenderer : public MeshRenderer {};

}  // namespace engine
