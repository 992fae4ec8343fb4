#include "engine/render/MeshRenderer.h"

#include "engine/render/Material.h"

namespace engine {

const std::shared_ptr<Material>& MeshRenderer::SharedMaterial() const {
    return _sharedMaterial;
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    _sharedMaterial = std::move(material);
    // The renderer now draws the new material; a later own copy is made from it. The old copy
    // stays alive while anyone still holds it.
    _ownMaterial = nullptr;
}

Material& MeshRenderer::OwnMaterial() {
    if (!_ownMaterial) {
        _ownMaterial = _sharedMaterial ? _sharedMaterial->Copy() : std::make_shared<Material>();
        _sharedMaterial = _ownMaterial;
    }
    return *_ownMaterial;
}

void MeshRenderer::CopyRuntimeState(const MeshRenderer& source) {
    if (!source._ownMaterial) return;
    _ownMaterial = source._ownMaterial->Copy();
    _sharedMaterial = _ownMaterial;
}

}  // namespace engine
