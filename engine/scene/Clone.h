#pragma once

#include "engine/math/Rotation.h"
#include "engine/math/Vector.h"

namespace engine {

class Scene;
class SceneObject;

// Cloning copies the whole subtree of `source`: objects with their active flags, names, ids and
// local poses, and every behaviour with its authored fields. References inside the subtree point
// into the copy; references outside it stay. Injected members are not copied. The copy's
// activation callbacks run inside the call, once the copy is complete.

// Under `parent` as its last child, at a world position and rotation; the local scale is the
// source's.
SceneObject& Clone(const SceneObject& source, SceneObject& parent, Vec3 worldPosition,
                   Quat worldRotation);
// Under `parent` as its last child, keeping the source's local pose.
SceneObject& Clone(const SceneObject& source, SceneObject& parent);
// At the top level of `scene`, keeping the source's pose.
SceneObject& Clone(const SceneObject& source, Scene& scene);

// Copies every top-level object of `source`, in order, into `into` as one cloning, so that
// references between them are remapped too. Used to instantiate loaded content.
void CloneAll(const Scene& source, Scene& into);

}  // namespace engine
