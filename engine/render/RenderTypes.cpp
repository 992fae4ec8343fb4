/*
 * Ties each render behaviour class to the type name by which content refers to it, with one
 * registration per class.
 */
#include "engine/render/RenderTypes.h"

#include "engine/content/TypeRegistry.h"
#include "engine/render/AnimationStateMachine.h"
#include "engine/render/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/PhysicsBody.h"

namespace engine {

void RegisterRenderTypes(TypeRegistry& types) {
    // The string, not the C++ class name, is what content depends on: changing one breaks content
    // that uses it, while a class can be renamed freely.
    types.AddBehaviour<MeshRenderer>("MeshRenderer");
    types.AddBehaviour<SkinnedMeshRenderer>("SkinnedMeshRenderer");
    types.AddBehaviour<Camera>("Camera");
    types.AddBehaviour<AnimationStateMachine>("AnimationStateMachine");
    types.AddBehaviour<ParticleEffect>("ParticleEffect");
    types.AddBehaviour<PhysicsBody>("PhysicsBody");
    types.AddBehaviour<AudioSource>("AudioSource");
}

}  // namespace engine
