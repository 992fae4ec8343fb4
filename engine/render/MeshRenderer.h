#pragma once

#include <memory>

#include "engine/scene/Behaviour.h"

namespace engine {

class Material;

// Draws a mesh with a material. `SharedMaterial` may be shared with other renderers;
// `OwnMaterial` is this renderer's own copy of it, made on first use and the same object
// afterwards, so changing it reaches no other object. A clone never shares the source's own
// copy.
class MeshRenderer : public Behaviour {
public:
    const std::shared_ptr<Material>& SharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);
    Material& OwnMaterial();
};

// The same for a skinned mesh (the ropes).
class SkinnedMeshRenderer : public MeshRenderer {};

}  // namespace engine
