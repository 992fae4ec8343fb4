#include "engine/render/MeshRenderer.h"

#include "engine/render/Material.h"

namespace engine {

const std::shared_ptr<Material>& MeshRenderer::SharedMaterial() const {
    return _sharedMaterial;
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    _sharedMaterial = std::move(material);
    if (_ownMaterial) *_ownMaterial = _sharedMaterial ? *_sharedMaterial : Material();
}

Material& MeshRenderer::OwnMaterial() {
    if (!_ownMaterial)
        _ownMaterial = _sharedMaterial ? _sharedMaterial->Copy() : std::make_shared<Material>();
    return *_ownMaterial;
}

void MeshRenderer::CopyRuntimeState(const MeshRenderer& source) {
    _ownMaterial = source._ownMaterial ? source._ownMaterial->Copy() : nullptr;
}

}  // namespace engine
