/*
 * Pins down which callbacks a behaviour receives and in what order, from waking the scene through
 * activation, enabling and updates to destruction. Behaviours append their callbacks to one log
 * shared through the fixture, so the order across different objects can be compared as a list.
 * Tests usually build objects first, awaken the scene, run frames by hand, and empty the log
 * between steps so that each expectation covers just the latest step. A hook run during creation
 * lets some tests change the scene from inside a callback.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace engine {
namespace {

using Log = std::vector<std::string>;

// Records every callback as "name:Callback".
class Recorder : public Behaviour {
public:
    Recorder() = default;
    Recorder(Log& log, std::string name) : _log(&log), _name(std::move(name)) {}
    // Optional hook that lets a test act on the scene while the creation callback is still
    // running.
    std::function<void(Recorder&)> onCreate;

protected:
    void OnCreate() override {
        Record("Create");
        // The hook runs after the entry is written, so anything it triggers appears in the log
        // behind this behaviour's own Create.
        if (onCreate) onCreate(*this);
    }
    void OnStart() override { Record("Start"); }
    void OnUpdate() override { Record("Update"); }
    void OnLateUpdate() override { Record("LateUpdate"); }
    void OnEnable() override { Record("Enable"); }
    void OnDisable() override { Record("Disable"); }
    void OnDestroy() override { Record("Destroy"); }

private:
    void Record(const char* what) { _log->push_back(_name + ":" + what); }

    // Points at a log owned elsewhere and is used without a null check, so a recorder that
    // receives callbacks must be built with the two-argument constructor.
    Log* _log = nullptr;
    std::string _name;
};

class LifecycleTest : public testing::Test {
protected:
    Recorder& Add(SceneObject& object, const std::string& name) {
        return object.Add<Recorder>(log, name);
    }
    // One frame in its fixed phase order. Starts come before updates so that a behaviour has
    // started by its first update, and destructions come last so that doomed objects remain
    // children until the frame ends.
    void Frame() {
        scene.RunStarts();
        scene.RunUpdates();
        scene.RunLateUpdates();
        scene.ApplyDestructions();
    }
    // Returns the entries gathered since the last call and leaves the log empty, so old callbacks
    // cannot leak into the next expectation.
    Log Take() { return std::exchange(log, {}); }

    Scene scene;
    Log log;
};

TEST_F(LifecycleTest, ObjectsActiveAtLoadAreCreatedInSceneOrderThenStartBeforeTheirFirstUpdate) {
    SceneObject& root = scene.CreateObject("root");
    SceneObject& child = scene.CreateObject("child", &root);
    Add(root, "a");
    Add(child, "b");
    EXPECT_TRUE(Take().empty()) << "nothing runs before the scene is awake";

    // Creation and enabling are paired for each behaviour, so a is enabled before b is created.
    scene.Awaken();
    EXPECT_EQ(Take(), (Log{"a:Create", "a:Enable", "b:Create", "b:Enable"}));
    // Each phase covers the whole scene before the next begins: both starts, then both updates,
    // then both late updates.
    Frame();
    EXPECT_EQ(Take(),
              (Log{"a:Start", "b:Start", "a:Update", "b:Update", "a:LateUpdate", "b:LateUpdate"}));
}

TEST_F(LifecycleTest, AnInactiveObjectIsCreatedAtItsFirstActivationOnly) {
    SceneObject& object = scene.CreateObject("object");
    object.SetActive(false);
    Add(object, "a");
    scene.Awaken();
    Frame();
    EXPECT_TRUE(Take().empty());

    object.SetActive(true);
    EXPECT_EQ(Take(), (Log{"a:Create", "a:Enable"}));
    object.SetActive(true);
    EXPECT_TRUE(Take().empty()) << "setting the same value runs nothing";
    // Hiding and showing again before any frame has run gives just Disable and Enable. Create is
    // not repeated, and the Start still owed arrives in the next frame.
    object.SetActive(false);
    object.SetActive(true);
    EXPECT_EQ(Take(), (Log{"a:Disable", "a:Enable"}));
    Frame();
    EXPECT_EQ(Take(), (Log{"a:Start", "a:Update", "a:LateUpdate"}));
}

TEST_F(LifecycleTest, ActivatingUnderAnInactiveParentWaitsForTheParent) {
    SceneObject& parent = scene.CreateObject("parent");
    SceneObject& child = scene.CreateObject("child", &parent);
    parent.SetActive(false);
    child.SetActive(false);
    Add(child, "c");
    scene.Awaken();

    // The child's own flag changes at once, but callbacks depend on the whole chain of parents
    // being active, so nothing is logged yet.
    child.SetActive(true);
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(Take().empty());
    parent.SetActive(true);
    EXPECT_EQ(Take(), (Log{"c:Create", "c:Enable"}));
}

TEST_F(LifecycleTest, AnObjectThatHidesItselfInItsCreationCallbackGetsNothingMoreUntilShown) {
    SceneObject& object = scene.CreateObject("machine");
    // The object is hidden in the middle of waking up. That holds back this behaviour's own Enable
    // as well as the creation of b, which comes after it.
    Add(object, "a").onCreate = [](Recorder& self) { self.Object().SetActive(false); };
    Add(object, "b");
    scene.Awaken();
    Frame();
    EXPECT_EQ(Take(), (Log{"a:Create"}));

    // Waking resumes where it stopped: a was already created and just gets Enable, while b still
    // gets both callbacks.
    object.SetActive(true);
    EXPECT_EQ(Take(), (Log{"a:Enable", "b:Create", "b:Enable"}));
    Frame();
    EXPECT_EQ(Take(),
              (Log{"a:Start", "b:Start", "a:Update", "b:Update", "a:LateUpdate", "b:LateUpdate"}));
}

TEST_F(LifecycleTest, DisablingOneBehaviourLeavesTheOthersRunning) {
    SceneObject& object = scene.CreateObject("object");
    Recorder& a = Add(object, "a");
    Add(object, "b");
    scene.Awaken();
    Frame();
    // Throws away the entries of waking and of the first frame, so that later expectations begin
    // with the disabling.
    Take();

    a.SetEnabled(false);
    EXPECT_EQ(Take(), (Log{"a:Disable"}));
    EXPECT_FALSE(a.IsActiveAndEnabled());
    Frame();
    EXPECT_EQ(Take(), (Log{"b:Update", "b:LateUpdate"}));
    // This behaviour started in the first frame, so enabling it again brings Enable and updates
    // but no second Start.
    a.SetEnabled(true);
    Frame();
    EXPECT_EQ(Take(), (Log{"a:Enable", "a:Update", "b:Update", "a:LateUpdate", "b:LateUpdate"}));
}

TEST_F(LifecycleTest, ABehaviourThatStartsDisabledStartsWhenFirstEnabled) {
    SceneObject& object = scene.CreateObject("object");
    Recorder& a = Add(object, "a");
    // Disabling a behaviour is weaker than hiding its object: Create still runs on waking because
    // the object is active, while Enable and Start wait until the behaviour is enabled.
    a.SetEnabled(false);
    scene.Awaken();
    Frame();
    EXPECT_EQ(Take(), (Log{"a:Create"}));
    a.SetEnabled(true);
    Frame();
    EXPECT_EQ(Take(), (Log{"a:Enable", "a:Start", "a:Update", "a:LateUpdate"}));
}

TEST_F(LifecycleTest, DestructionTakesEffectAtTheEndOfTheFrameWithDisableThenDestroy) {
    SceneObject& parent = scene.CreateObject("parent");
    SceneObject& child = scene.CreateObject("child", &parent);
    SceneObject& doomed = scene.CreateObject("doomed", &parent);
    Add(doomed, "d");
    scene.Awaken();
    Frame();
    Take();

    // A live reference reads as empty from the moment destruction is requested, even though the
    // object stays in the hierarchy until the destructions are applied.
    Live<SceneObject> reference(doomed);
    scene.Destroy(doomed);
    EXPECT_FALSE(reference) << "absent from the request on";
    EXPECT_EQ(parent.ChildCount(), 2) << "still a child until the end of the frame";
    scene.Destroy(doomed);  // a second request does nothing

    // Runs the update phase alone, since a full Frame would also apply the destruction and hide
    // the state between request and removal.
    scene.RunUpdates();
    EXPECT_TRUE(Take().empty()) << "a doomed object is not updated";
    scene.ApplyDestructions();
    EXPECT_EQ(Take(), (Log{"d:Disable", "d:Destroy"}));
    EXPECT_EQ(parent.ChildCount(), 1);
    EXPECT_EQ(parent.Child(0), &child);
    // Following a dead reference throws Misuse instead of reaching into the removed object.
    EXPECT_THROW(reference->Name(), Misuse);
}

TEST_F(LifecycleTest, AnObjectNeverActiveGetsNoDestroyCallback) {
    SceneObject& object = scene.CreateObject("object");
    // The object never becomes active, so its behaviour is never created. Destroy is the
    // counterpart of Create and is left out along with it.
    object.SetActive(false);
    Add(object, "a");
    scene.Awaken();
    scene.Destroy(object);
    scene.ApplyDestructions();
    EXPECT_TRUE(Take().empty());
}

TEST_F(LifecycleTest, UnloadDisablesThenDestroysEverything) {
    SceneObject& root = scene.CreateObject("root");
    Add(root, "a");
    Add(scene.CreateObject("child", &root), "b");
    scene.Awaken();
    Take();
    // Works in two passes, disabling everything before destroying anything, so a Destroy callback
    // finds the other behaviours already disabled.
    scene.DestroyAll();
    EXPECT_EQ(Take(), (Log{"a:Disable", "b:Disable", "a:Destroy", "b:Destroy"}));
    EXPECT_TRUE(scene.Roots().empty());
}

TEST_F(LifecycleTest, TiedSubscriptionsEndOnDestructionNotOnDeactivation) {
    SceneObject& object = scene.CreateObject("object");
    scene.Awaken();
    bool ended = false;
    // Tying hands the end of the subscription to the object: hiding it changes nothing, while
    // applying its destruction runs the callback.
    Subscription::Make([&] { ended = true; }).AddTo(object);
    object.SetActive(false);
    EXPECT_FALSE(ended);
    scene.Destroy(object);
    scene.ApplyDestructions();
    EXPECT_TRUE(ended);

    bool endedAtOnce = false;
    SceneObject& other = scene.CreateObject("other");
    // ApplyDestructions is deliberately not called here, because the request alone is enough to
    // make a later AddTo end the subscription immediately.
    scene.Destroy(other);
    Subscription::Make([&] { endedAtOnce = true; }).AddTo(other);
    EXPECT_TRUE(endedAtOnce) << "tying to a destroyed object ends the subscription at once";
}

TEST_F(LifecycleTest, ABehaviourAddedToAnActiveObjectIsCreatedAtOnce) {
    SceneObject& object = scene.CreateObject("object");
    // The new behaviour is added from inside the creation callback of a. It gets its own Create
    // and Enable before a is enabled, so its two entries are nested between those of a.
    Add(object, "a").onCreate = [this](Recorder& self) { Add(self.Object(), "late"); };
    scene.Awaken();
    EXPECT_EQ(Take(), (Log{"a:Create", "late:Create", "late:Enable", "a:Enable"}));
}

}  // namespace
}  // namespace engine
