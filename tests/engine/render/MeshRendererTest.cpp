/*
 * Checks which material a mesh renderer draws: one shared with others, or its own copy made when
 * it is first asked for. The tests change colours through one path and look for leaks through the
 * others, including clones of the object. Each test runs once for the plain renderer and once for
 * the skinned one.
 */
#include "engine/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "engine/scene/Clone.h"
#include "engine/scene/SceneObject.h"
#include "tests/engine/render/RenderHarness.h"

namespace engine {
namespace {

const Color guideColor{0.6f, 0.55f, 0.65f, 0.5f};
const Color solid{0.1f, 0.55f, 0.55f, 1.0f};
const Color rose{0.93f, 0.55f, 0.63f, 1.0f};

// Both renderer kinds behave alike; the ropes are skinned.
template <class R>
class MeshRendererTest : public ::testing::Test {
protected:
    MeshRendererTest() { shared->SetMainColor(guideColor); }

    // A renderer on the child of a new root, so that a clone of the root copies it as part of a
    // subtree.
    R& MakeRenderer(const char* name = "Part") {
        // All renderers made here share one material, so a colour that leaks into it would reach
        // the others as well.
        SceneObject& root = world.scene.CreateObject(name);
        SceneObject& child = world.scene.CreateObject("Mesh", &root);
        auto& renderer = child.Add<R>();
        renderer.SetSharedMaterial(shared);
        return renderer;
    }
    // Relies on the layout built by MakeRenderer, with the renderer on the root's first child. It
    // must be given a root or a clone of one.
    static R& RendererOf(SceneObject& root) { return *root.Child(0)->Get<R>(); }

    std::shared_ptr<Material> shared = std::make_shared<Material>("guide");
    testing_support::RenderWorld world;
};

using RendererKinds = ::testing::Types<MeshRenderer, SkinnedMeshRenderer>;
TYPED_TEST_SUITE(MeshRendererTest, RendererKinds);

TYPED_TEST(MeshRendererTest, TheOwnMaterialIsACopyMadeOnFirstUseAndTheSameObjectAfterwards) {
    auto& renderer = this->MakeRenderer();
    // A second user of the shared material, asked for its own copy only after the first one has
    // been recoloured.
    auto& other = this->MakeRenderer();
    Material& own = renderer.OwnMaterial();
    EXPECT_NE(&own, this->shared.get());
    EXPECT_EQ(own.MainColor(), guideColor);
    EXPECT_EQ(&renderer.OwnMaterial(), &own);

    // Changes the copy only. The shared material must keep its colour, and so must a copy that
    // another renderer makes from it later.
    own.SetMainColor(solid);
    EXPECT_EQ(this->shared->MainColor(), guideColor);
    EXPECT_EQ(renderer.SharedMaterial().get(), &own) << "the own copy is what it now draws";
    EXPECT_EQ(other.OwnMaterial().MainColor(), guideColor);
}

TYPED_TEST(MeshRendererTest, AnAssignedSharedMaterialIsDrawnAndALaterOwnCopyIsMadeFromIt) {
    auto& renderer = this->MakeRenderer();
    // The renderer already has an own copy when the rope material is assigned. That old copy must
    // be dropped, or the later OwnMaterial call would return solid and not rose.
    renderer.OwnMaterial().SetMainColor(solid);
    auto rope = renderer.OwnMaterial().Copy();
    rope->SetMainColor(rose);

    renderer.SetSharedMaterial(rope);
    EXPECT_EQ(renderer.SharedMaterial(), rope) << "what a fade of the shared material reaches";
    Material& own = renderer.OwnMaterial();
    EXPECT_EQ(own.MainColor(), rose);
    own.SetMainColor(solid);
    EXPECT_EQ(rope->MainColor(), rose) << "the new own copy is the renderer's alone";
    EXPECT_EQ(this->shared->MainColor(), guideColor);
}

TYPED_TEST(MeshRendererTest, WithoutASharedMaterialTheOwnOneStartsAsADefault) {
    SceneObject& object = this->world.scene.CreateObject("Bare");
    // Added without MakeRenderer, so no shared material is ever set and the own one starts out
    // opaque white.
    auto& renderer = object.Add<TypeParam>();
    EXPECT_EQ(renderer.SharedMaterial(), nullptr);
    EXPECT_EQ(renderer.OwnMaterial().MainColor(), (Color{1.0f, 1.0f, 1.0f, 1.0f}));
}

TYPED_TEST(MeshRendererTest, ACloneSharesTheSharedMaterialAndMakesItsOwnLater) {
    auto& source = this->MakeRenderer();
    // Clones the parent, since the renderer sits on a child. The source has no own material yet,
    // so the clone still points at the shared one.
    SceneObject& copy = Clone(*source.Object().Parent(), this->world.scene);
    auto& cloned = this->RendererOf(copy);
    EXPECT_EQ(cloned.SharedMaterial(), this->shared);

    cloned.OwnMaterial().SetMainColor(solid);
    EXPECT_EQ(source.OwnMaterial().MainColor(), guideColor);
    EXPECT_EQ(this->shared->MainColor(), guideColor);
}

TYPED_TEST(MeshRendererTest, ACloneOfARendererWithAnOwnMaterialGetsANewCopyOfIt) {
    auto& source = this->MakeRenderer();
    source.OwnMaterial().SetMainColor(solid);
    SceneObject& first = Clone(*source.Object().Parent(), this->world.scene);
    // A clone of a clone, to show that the copying also holds for a renderer whose own material
    // came from cloning.
    SceneObject& second = Clone(first, this->world.scene);
    auto& one = this->RendererOf(first);
    auto& two = this->RendererOf(second);

    EXPECT_EQ(one.SharedMaterial().get(), &one.OwnMaterial()) << "it draws its own copy";
    EXPECT_EQ(one.OwnMaterial().MainColor(), solid) << "the copy carries the own colour";
    EXPECT_NE(&one.OwnMaterial(), &source.OwnMaterial());
    EXPECT_NE(&two.OwnMaterial(), &one.OwnMaterial());

    // A colour set on a clone reaches no other object.
    one.OwnMaterial().SetMainColor(rose);
    // Three separate own materials exist by now, along with the shared one. Only the one that was
    // written may have changed.
    EXPECT_EQ(source.OwnMaterial().MainColor(), solid);
    EXPECT_EQ(two.OwnMaterial().MainColor(), solid);
    EXPECT_EQ(this->shared->MainColor(), guideColor);
}

}  // namespace
}  // namespace engine
