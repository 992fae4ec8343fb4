#include "engine/mesh/SharedMesh.h"

#include <map>
#include <mutex>

#include "engine/mesh/Primitives.h"

namespace engine::mesh {

std::shared_ptr<const Mesh> SharedMesh(const Shape& shape) {
    // Held weakly, so that a mesh goes with the last renderer drawing it and content loaded
    // again generates only what is new.
    static std::mutex guard;
    static std::map<Shape, std::weak_ptr<const Mesh>> meshes;

    const std::lock_guard lock(guard);
    if (const auto found = meshes.find(shape); found != meshes.end()) {
        if (auto mesh = found->second.lock()) return mesh;
    }
    auto mesh = std::make_shared<const Mesh>(Generate(shape));
    std::erase_if(meshes, [](const auto& entry) { return entry.second.expired(); });
    meshes.insert_or_assign(shape, mesh);
    return mesh;
}

}  // namespace engine::mesh
