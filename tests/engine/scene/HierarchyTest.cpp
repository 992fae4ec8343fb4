/*
 * Checks how scene objects are ordered, posed, searched and copied. Each test builds its own small
 * scene, changes it through object and transform calls, then reads the result back. The clone
 * tests rely on the two helper behaviours: one is an empty thing to search for and point at, the
 * other holds references and counters that show which state a copy takes over. When the scene is
 * awakened matters in them, because it decides whether a copy's creation callback runs inside the
 * clone call or later.
 */
#include <gtest/gtest.h>

#include "engine/scene/Clone.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace engine {
namespace {

class Marker : public Behaviour {};

// A behaviour with authored fields, some pointing inside its own subtree.
class Holder : public Behaviour {
public:
    Live<SceneObject> target;
    Live<Marker> marker;
    std::vector<Live<SceneObject>> list;
    int count = 0;
    int runtimeOnly = 0;  // not authored: a clone starts from the default
    // Left out of Fields like runtimeOnly, so a clone counts from zero. A value of 1 on a copy
    // therefore comes from the copy's own OnCreate.
    int created = 0;

protected:
    void OnCreate() override { ++created; }

private:
    friend struct engine::Reflect;
    // Pairs each authored member with its name. A member must be listed here for a clone to carry
    // its value over, and the friend declaration gives Reflect access to this private list.
    static constexpr auto Fields() {
        return std::tuple{Field("target", &Holder::target), Field("marker", &Holder::marker),
                          Field("list", &Holder::list), Field("count", &Holder::count)};
    }
};

// Compares with a tolerance because poses pass through rotation maths, where an exact zero or one
// may come back slightly off.
void ExpectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

TEST(HierarchyTest, SiblingOrderCanBeReadAndAChildMovedToTheFront) {
    Scene scene;
    SceneObject& parent = scene.CreateObject("parent");
    SceneObject& a = scene.CreateObject("a", &parent);
    SceneObject& b = scene.CreateObject("b", &parent);
    SceneObject& c = scene.CreateObject("c", &parent);
    // The order goes from a, b, c to c, a, b: the moved child takes index 0 and the two before it
    // each shift up by one.
    c.SetSiblingIndex(0);
    EXPECT_EQ(parent.Child(0), &c);
    EXPECT_EQ(parent.Child(1), &a);
    EXPECT_EQ(parent.Child(2), &b);
    EXPECT_EQ(b.SiblingIndex(), 2);
    // An index past either end gives null, so a caller can probe for a child without checking the
    // count first.
    EXPECT_EQ(parent.Child(3), nullptr);
    EXPECT_EQ(parent.Child(-1), nullptr);
}

TEST(HierarchyTest, WorldPoseFollowsTheParentAndWorldWritesStoreTheLocalPose) {
    Scene scene;
    SceneObject& parent = scene.CreateObject("parent");
    SceneObject& child = scene.CreateObject("child", &parent);
    parent.Transform().SetPosition({10, 0, 0});
    parent.Transform().SetEuler({0, 90, 0});
    // A yaw of 90 degrees turns local -Z into world -X, so one unit forward from a parent at x =
    // 10 lands at x = 9.
    child.Transform().SetLocalPosition({0, 0, -1});
    ExpectNear(child.Transform().Position(), {9, 0, 0});

    // The world offset from the parent is (0, 5, 0). It lies along the yaw axis, so the parent's
    // rotation leaves it unchanged in local space.
    child.Transform().SetPosition({10, 5, 0});
    ExpectNear(child.Transform().LocalPosition(), {0, 5, 0});
    // Only the local pose is stored, so moving the parent carries the child along and keeps the
    // offset of 5.
    parent.Transform().SetPosition({0, 0, 0});
    ExpectNear(child.Transform().Position(), {0, 5, 0});

    // Both turns are about Y, so they simply add: 90 from the parent plus 30 local reads as 120.
    child.Transform().SetLocalEuler({0, 30, 0});
    ExpectNear(child.Transform().Euler(), {0, 120, 0});
}

TEST(HierarchyTest, EulerAnglesReadBackInZeroTo360) {
    Scene scene;
    Transform& transform = scene.CreateObject("object").Transform();
    // Each angle comes back wrapped by whole turns: -10 + 360 = 350, 370 - 360 = 10, -45 + 360 =
    // 315. The row with three non-zero angles also shows that writing and reading use the same
    // axis order.
    const struct {
        Vec3 written;
        Vec3 read;
    } rows[] = {
        {{0, -10, 0}, {0, 350, 0}},   {{0, 370, 0}, {0, 10, 0}}, {{-45, 0, 0}, {315, 0, 0}},
        {{10, 20, 30}, {10, 20, 30}}, {{0, 0, 390}, {0, 0, 30}},
    };
    for (const auto& row : rows) {
        transform.SetLocalEuler(row.written);
        ExpectNear(transform.LocalEuler(), row.read);
    }
}

TEST(HierarchyTest, ForwardIsNegativeZAndUpIsY) {
    Scene scene;
    Transform& transform = scene.CreateObject("camera").Transform();
    ExpectNear(transform.Forward(), {0, 0, -1});
    ExpectNear(transform.Up(), {0, 1, 0});
    // A positive yaw turns counter-clockwise seen from above, so forward goes from -Z to -X and
    // not to +X.
    transform.SetEuler({0, 90, 0});
    ExpectNear(transform.Forward(), {-1, 0, 0});
}

TEST(HierarchyTest, LookupsFollowHierarchyOrderAndActivity) {
    Scene scene;
    SceneObject& root = scene.CreateObject("root");
    SceneObject& first = scene.CreateObject("first", &root);
    SceneObject& hidden = scene.CreateObject("hidden", &root);
    SceneObject& last = scene.CreateObject("last", &root);
    Marker& a = first.Add<Marker>();
    hidden.Add<Marker>();
    // The inactive object sits between the two active ones, so a search has to step over it and
    // still go on to its next sibling.
    hidden.SetActive(false);
    Marker& c = last.Add<Marker>();
    // Get looks at the object itself and not at its children, and the root carries no Marker.
    EXPECT_FALSE(root.Get<Marker>());
    EXPECT_EQ(root.GetInChildren<Marker>().Get(), &a);
    const auto all = root.GetAllInChildren<Marker>();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].Get(), &a);
    EXPECT_EQ(all[1].Get(), &c);
}

TEST(CloneTest, ACloneIsTheLastChildWithItsReferencesRemappedIntoTheCopy) {
    Scene scene;
    SceneObject& outside = scene.CreateObject("outside");
    SceneObject& parent = scene.CreateObject("parent");
    scene.CreateObject("older", &parent);
    SceneObject& source = scene.CreateObject("source");
    SceneObject& inner = scene.CreateObject("inner", &source);
    Marker& innerMarker = inner.Add<Marker>();
    Holder& holder = source.Add<Holder>();
    holder.target = inner;
    holder.marker = innerMarker;
    // One entry points outside the copied subtree and one inside, so both rules are checked within
    // the same list.
    holder.list = {Live<SceneObject>(outside), Live<SceneObject>(inner)};
    holder.count = 7;
    holder.runtimeOnly = 3;
    // The scene must be awake before the clone is made, otherwise the copy's creation callback
    // would not run inside the call. It also brings the source's own created count to 1, so a
    // copied counter would read 2 below.
    scene.Awaken();

    SceneObject& copy = Clone(source, parent, {1, 2, 3}, FromEuler({0, 90, 0}));
    EXPECT_EQ(parent.ChildCount(), 2);
    EXPECT_EQ(parent.Child(1), &copy);
    EXPECT_EQ(parent.Child(0)->Name(), "older") << "earlier children keep their index";

    const Holder& copied = *copy.Get<Holder>();
    // The source's only child is inner, so its counterpart in the copy is child 0. A reference
    // still pointing at the original inner would fail here.
    EXPECT_EQ(copied.target.Get(), copy.Child(0));
    EXPECT_EQ(copied.marker.Get(), copy.Child(0)->Get<Marker>().Get());
    EXPECT_EQ(copied.list[0].Get(), &outside) << "a reference outside the subtree stays";
    EXPECT_EQ(copied.list[1].Get(), copy.Child(0));
    EXPECT_EQ(copied.count, 7);
    EXPECT_EQ(copied.runtimeOnly, 0);
    EXPECT_EQ(copied.created, 1) << "an active clone is created inside the clone call";
    ExpectNear(copy.Transform().Position(), {1, 2, 3});
    ExpectNear(copy.Transform().Euler(), {0, 90, 0});
}

TEST(CloneTest, AnInactiveSourceGivesAnInactiveCloneThatIsCreatedWhenActivated) {
    Scene scene;
    SceneObject& parent = scene.CreateObject("parent");
    SceneObject& source = scene.CreateObject("slot");
    source.Transform().SetLocalScale({2, 2, 2});
    source.Add<Holder>();
    source.SetActive(false);
    scene.Awaken();

    // The copy takes its active flag and its scale from the source, while position and rotation
    // come from the arguments.
    SceneObject& copy = Clone(source, parent, {0, 0, 0}, Identity());
    EXPECT_FALSE(copy.ActiveSelf());
    ExpectNear(copy.Transform().LocalScale(), {2, 2, 2});
    // The scene is awake, yet an inactive copy has had no creation callback. Activating it below
    // triggers that callback at once.
    EXPECT_EQ(copy.Get<Holder>()->created, 0);
    copy.SetActive(true);
    EXPECT_EQ(copy.Get<Holder>()->created, 1);
}

TEST(CloneTest, CloningAWholeSceneRemapsReferencesBetweenTopLevelObjects) {
    Scene prototype;
    SceneObject& a = prototype.CreateObject("a");
    SceneObject& b = prototype.CreateObject("b");
    // This reference leaves the subtree of a but stays within the set being copied. CloneAll must
    // therefore match objects across all roots, where a single Clone would leave such a reference
    // alone.
    a.Add<Holder>().target = b;

    // This scene has not been awakened yet, so the copied behaviours stay uncreated until Awaken
    // is called on it.
    Scene live;
    CloneAll(prototype, live);
    ASSERT_EQ(live.Roots().size(), 2u);
    EXPECT_EQ(live.Roots()[0]->Get<Holder>()->target.Get(), live.Roots()[1].get());
    EXPECT_EQ(live.Roots()[0]->Get<Holder>()->created, 0) << "the copy waits for Awaken";
    live.Awaken();
    EXPECT_EQ(live.Roots()[0]->Get<Holder>()->created, 1);
}

}  // namespace
}  // namespace engine
