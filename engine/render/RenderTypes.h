#pragma once

namespace engine {

class TypeRegistry;

// Registers the render behaviours under the names content uses for their "type":
// "MeshRenderer", "SkinnedMeshRenderer", "Camera", "AnimationStateMachine", "ParticleEffect",
// "PhysicsBody" and "AudioSource".
void RegisterRenderTypes(TypeRegistry& types);

}  // namespace engine
