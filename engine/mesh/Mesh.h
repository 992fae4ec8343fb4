#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Vector.h"

namespace engine::mesh {

struct Vertex {
    Vec3 position;
    Vec3 normal;
};

// A triangle list in the object's local space, counter-clockwise front faces. Generated once
// at load and shared by every renderer that names the same shape.
struct Mesh {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
};

}  // namespace engine::mesh
