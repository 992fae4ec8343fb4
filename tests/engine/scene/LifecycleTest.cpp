/*
 * Drives a Scene by hand and checks the exact sequence of callbacks its behaviours receive. The
 * behaviours write "name:Callback" entries into the fixture's log, and Take empties it so that
 * each expectation covers only what happened since the last one. Objects are set up first, Awaken
 * then brings them to life, and Frame runs starts, updates, late updates and destructions in that
 * order. Some tests call single phases instead, to look at the state between them.
 */
#include <functional>
#include <string>
#include <utility>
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
    // Runs after "Create" is logged and before the behaviour is enabled, so a test can change the
    // object halfway through its creation.
    std::function<void(Recorder&)> onCreate;

protected:
    void OnCreate() override {
        Record("Create");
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

    // Not owned. It must be set before any callback runs, since Record writes through it
    // unchecked.
    Log* _log = nullptr;
    std::string _name;
};

// Has a per-frame callback and nothing else, which runs `during` once if set.
class Updater : public Behaviour {
public:
    Updater() = default;
    Updater(Log& log, std::string name) : _log(&log), _name(std::move(name)) {}
    std::function<void()> during;

protected:
    void OnUpdate() override {
        _log->push_back(_name + ":Update");
        // The exchange empties the member before the call, so the hook runs once, and the function
        // being run stays alive in a temporary until it returns.
        if (during) std::exchange(during, nullptr)();
    }

private:
    Log* _log = nullptr;
    std::string _name;
};

// Has a late per-frame callback, public, and nothing else.
class LateUpdater : public Behaviour {
public:
    LateUpdater() = default;
    LateUpdater(Log& log, std::string name) : _log(&log), _name(std::move(name)) {}
    // Public here but protected in Recorder; the assertions below show that the override is
    // detected either way.
    void OnLateUpdate() override { _log->push_back(_name + ":LateUpdate"); }

private:
    Log* _log = nullptr;
    std::string _name;
};

// Overrides nothing, so it leaves no trace in the log even when it sits between recorders.
class Silent : public Behaviour {};

// The scene walks each frame phase only for the types that have that callback of their own.
static_assert(!Behaviour::Updates<Silent>() && !Behaviour::LateUpdates<Silent>() &&
              !Behaviour::Starts<Silent>());
static_assert(Behaviour::Updates<Updater>() && !Behaviour::LateUpdates<Updater>() &&
              !Behaviour::Starts<Updater>());
static_assert(Behaviour::LateUpdates<LateUpdater>() && !Behaviour::Updates<LateUpdater>());
static_assert(Behaviour::Starts<Recorder>() && Behaviour::Updates<Recorder>() &&
              Behaviour::LateUpdates<Recorder>());

class LifecycleTest : public testing::Test {
protected:
    Recorder& Add(SceneObject& object, const std::string& name) {
        return object.Add<Recorder>(log, name);
    }
    // Destructions come last, so an object doomed in mid-frame is skipped by the remaining phases
    // but still exists until they are over. Call Awaken first.
    void Frame() {
        scene.RunStarts();
        scene.RunUpdates();
        scene.RunLateUpdates();
        scene.ApplyDestructions();
    }
    // Also called with its result dropped, to discard the entries of the setup.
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

    scene.Awaken();
    // Awakening goes behaviour by behaviour: "a" is created and enabled before "b" is created.
    EXPECT_EQ(Take(), (Log{"a:Create", "a:Enable", "b:Create", "b:Enable"}));
    Frame();
    // A frame goes phase by phase instead: both starts come before the first update, and both
    // updates before the first late update.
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
    // Activation creates and enables within the call; Start still waits for the next frame.
    EXPECT_EQ(Take(), (Log{"a:Create", "a:Enable"}));
    object.SetActive(true);
    EXPECT_TRUE(Take().empty()) << "setting the same value runs nothing";
    object.SetActive(false);
    object.SetActive(true);
    // Create is not repeated: later switches give only Disable and Enable.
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

    child.SetActive(true);
    EXPECT_TRUE(child.ActiveSelf());
    // ActiveSelf reports the object's own flag, while ActiveInHierarchy also needs the parent to
    // be active.
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(Take().empty());
    parent.SetActive(true);
    EXPECT_EQ(Take(), (Log{"c:Create", "c:Enable"}));
}

TEST_F(LifecycleTest, AnObjectThatHidesItselfInItsCreationCallbackGetsNothingMoreUntilShown) {
    SceneObject& object = scene.CreateObject("machine");
    // Hiding the object here cuts the awakening short: "a" misses its Enable, and "b" is not even
    // created.
    Add(object, "a").onCreate = [](Recorder& self) { self.Object().SetActive(false); };
    Add(object, "b");
    scene.Awaken();
    Frame();
    EXPECT_EQ(Take(), (Log{"a:Create"}));

    object.SetActive(true);
    // Each behaviour resumes where it stopped: "a" has had its Create and gets only Enable, while
    // "b" gets both.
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
    Take();

    a.SetEnabled(false);
    EXPECT_EQ(Take(), (Log{"a:Disable"}));
    EXPECT_FALSE(a.IsActiveAndEnabled());
    Frame();
    EXPECT_EQ(Take(), (Log{"b:Update", "b:LateUpdate"}));
    a.SetEnabled(true);
    Frame();
    // Enable is logged by the call itself, the rest by the frame. There is no second "a:Start",
    // because "a" started in the first frame.
    EXPECT_EQ(Take(), (Log{"a:Enable", "a:Update", "b:Update", "a:LateUpdate", "b:LateUpdate"}));
}

// Behaviours of types with different callbacks, changed by a per-frame callback of the first:
// what is added, enabled, disabled or destroyed in a frame gets exactly its share of it.
TEST_F(LifecycleTest, ChangesDuringAFrameTakeEffectInCreationOrderAcrossEveryType) {
    SceneObject& first = scene.CreateObject("first");
    Updater& u = first.Add<Updater>(log, "u");
    first.Add<Silent>();
    Recorder& b = Add(scene.CreateObject("second"), "b");
    // "b" is still created by Awaken, but gets no Enable or Start until the hook enables it.
    b.SetEnabled(false);
    SceneObject& third = scene.CreateObject("third");
    third.Add<LateUpdater>(log, "late");
    Recorder& d = Add(scene.CreateObject("fourth"), "d");
    scene.Awaken();
    Take();

    // Runs inside u's first update, after the start phase and before the other updates, so each
    // change meets a frame that is already under way.
    u.during = [&] {
        Add(first, "e");
        first.Add<Updater>(log, "f");
        b.SetEnabled(true);
        d.SetEnabled(false);
        scene.Destroy(third);
    };
    Frame();
    // "d" had started but loses its update and late update. "late" is doomed before the late phase
    // and so is skipped. "f" is added too, but has no creation callback to log.
    EXPECT_EQ(Take(), (Log{"d:Start", "u:Update", "e:Create", "e:Enable", "b:Enable", "d:Disable"}))
        << "none of them is started or updated in the frame that changed it";
    Frame();
    // Order follows creation, not the moment of change or the type: "b" starts before "e" although
    // "e" was added first, and "f" updates after "e" although it shares its type with "u".
    EXPECT_EQ(Take(), (Log{"b:Start", "e:Start", "u:Update", "b:Update", "e:Update", "f:Update",
                           "b:LateUpdate", "e:LateUpdate"}));
    d.SetEnabled(true);
    Frame();
    // "d" returns to its old place between "b" and "e", without a second Start.
    EXPECT_EQ(Take(), (Log{"d:Enable", "u:Update", "b:Update", "d:Update", "e:Update", "f:Update",
                           "b:LateUpdate", "d:LateUpdate", "e:LateUpdate"}));
}

TEST_F(LifecycleTest, ABehaviourThatStartsDisabledStartsWhenFirstEnabled) {
    SceneObject& object = scene.CreateObject("object");
    Recorder& a = Add(object, "a");
    a.SetEnabled(false);
    scene.Awaken();
    Frame();
    // Unlike an inactive object, a disabled behaviour on an active object is created at once; only
    // Enable and Start wait.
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

    Live<SceneObject> reference(doomed);
    scene.Destroy(doomed);
    // The reference reads as empty from the request on, though the object itself lasts until
    // ApplyDestructions.
    EXPECT_FALSE(reference) << "absent from the request on";
    EXPECT_EQ(parent.ChildCount(), 2) << "still a child until the end of the frame";
    scene.Destroy(doomed);  // a second request does nothing

    // Calls the update phase alone, because Frame would apply the destruction as well.
    scene.RunUpdates();
    EXPECT_TRUE(Take().empty()) << "a doomed object is not updated";
    scene.ApplyDestructions();
    // One Disable and one Destroy, despite the two requests.
    EXPECT_EQ(Take(), (Log{"d:Disable", "d:Destroy"}));
    EXPECT_EQ(parent.ChildCount(), 1);
    EXPECT_EQ(parent.Child(0), &child);
    // Using the reference after the object is gone throws instead of touching freed memory.
    EXPECT_THROW(reference->Name(), Misuse);
}

TEST_F(LifecycleTest, AnObjectNeverActiveGetsNoDestroyCallback) {
    SceneObject& object = scene.CreateObject("object");
    object.SetActive(false);
    Add(object, "a");
    scene.Awaken();
    scene.Destroy(object);
    scene.ApplyDestructions();
    // Destroy answers an earlier Create. This object was inactive throughout, so "a" was never
    // created and has nothing to undo.
    EXPECT_TRUE(Take().empty());
}

TEST_F(LifecycleTest, UnloadDisablesThenDestroysEverything) {
    SceneObject& root = scene.CreateObject("root");
    Add(root, "a");
    Add(scene.CreateObject("child", &root), "b");
    scene.Awaken();
    Take();
    scene.DestroyAll();
    // Unloading makes two passes, parent before child in each: everything is disabled before
    // anything is destroyed, so "b" is already disabled when "a" gets its Destroy.
    EXPECT_EQ(Take(), (Log{"a:Disable", "b:Disable", "a:Destroy", "b:Destroy"}));
    EXPECT_TRUE(scene.Roots().empty());
}

TEST_F(LifecycleTest, TiedSubscriptionsEndOnDestructionNotOnDeactivation) {
    SceneObject& object = scene.CreateObject("object");
    scene.Awaken();
    bool ended = false;
    Subscription::Make([&] { ended = true; }).AddTo(object);
    // Deactivation can be reversed, so the subscription has to survive it.
    object.SetActive(false);
    EXPECT_FALSE(ended);
    scene.Destroy(object);
    scene.ApplyDestructions();
    EXPECT_TRUE(ended);

    bool endedAtOnce = false;
    SceneObject& other = scene.CreateObject("other");
    scene.Destroy(other);
    // The destruction is only requested here, not applied, yet the object already counts as
    // destroyed for new ties.
    Subscription::Make([&] { endedAtOnce = true; }).AddTo(other);
    EXPECT_TRUE(endedAtOnce) << "tying to a destroyed object ends the subscription at once";
}

TEST_F(LifecycleTest, ABehaviourAddedToAnActiveObjectIsCreatedAtOnce) {
    SceneObject& object = scene.CreateObject("object");
    Add(object, "a").onCreate = [this](Recorder& self) { Add(self.Object(), "late"); };
    scene.Awaken();
    // The hook adds "late" while "a" is still inside its own creation, so late's Create and Enable
    // both finish before "a" is enabled.
    EXPECT_EQ(Take(), (Log{"a:Create", "late:Create", "late:Enable", "a:Enable"}));
}

}  // namespace
}  // namespace engine
