#pragma once

#include <memory>

#include "engine/mesh/Mesh.h"
#include "engine/mesh/Shape.h"

namespace engine::mesh {

// The mesh of `shape`, generated on first use and handed to every caller that names an equal
// shape while anyone still holds it. Safe to call from several threads. Misuse when
// `FindProblem` finds one.
std::shared_ptr<const Mesh> SharedMesh(const Shape& shape);

}  // namespace engine::mesh
