/*
 * Loads the shipped content and walks the object tree of each scene prototype, gathering the ids
 * of objects whose mesh renderer has no mesh, and expects to gather none.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/content/Content.h"
#include "engine/content/TypeRegistry.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/wiring/GameTypes.h"

namespace knitting {
namespace {

// The ids of objects under `object` (inactive ones included) whose renderer has no shape.
void CollectShapeless(const engine::SceneObject& object, std::vector<std::string>& shapeless) {
    // An object without a renderer is fine; one counts only when it has a renderer and that
    // renderer has no mesh.
    if (const auto renderer = object.Get<engine::MeshRenderer>(); renderer && !renderer->Mesh())
        shapeless.push_back(object.Id());
    for (int i = 0; i < object.ChildCount(); ++i) CollectShapeless(*object.Child(i), shapeless);
}

TEST(ContentShapesTest, EveryRendererOfTheGameDrawsAShape) {
    engine::TypeRegistry types;
    RegisterGameTypes(types);
    const engine::Content content = engine::Content::Load(KNITTING_CONTENT_DIR, types);
    std::vector<std::string> shapeless;
    for (int scene = 0; scene < content.SceneCount(); ++scene) {
        for (const auto& root : content.ScenePrototype(scene).Roots())
            CollectShapeless(*root, shapeless);
    }
    // Comparing whole lists rather than sizes makes a failure print the ids to look for.
    EXPECT_EQ(shapeless, std::vector<std::string>{});
}

}  // namespace
}  // namespace knitting
