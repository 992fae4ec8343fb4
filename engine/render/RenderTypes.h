#pragma once

namespace engine {

class TypeRegistry;

// Registers the render behaviours under the names content uses for their "type":
// "MeshRenderer", "SkinnedMeshRenderer", "Camera", "AnimationStateMachine", "ParticleEffect" and
// "PhysicsBody".
void RegisterRenderTypes(TypeRegistry& types);

}  // namespace engine
