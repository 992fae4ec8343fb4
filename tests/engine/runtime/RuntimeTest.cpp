/*
 * Runs a Runtime over two small scenes written to a temporary folder and checks the order of frame
 * phases, schedulers, injection, scene changes and teardown. The probes and the service append to
 * one shared journal, which tests compare or search and clear before the stretch they care about.
 * The fixture registers the types, writes the JSON, loads the content and builds the runtime, in
 * that order. A scene request takes effect only at the end of a Step, so tests step once after
 * asking.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/content/Content.h"
#include "engine/content/TypeRegistry.h"
#include "engine/di/Container.h"
#include "engine/di/Installer.h"
#include "engine/reactive/FrameScheduler.h"
#include "engine/routines/Routine.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/StoredSettings.h"
#include "engine/tasks/DelayScheduler.h"
#include "engine/tasks/FireAndForget.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Global because the probes are built from JSON by type name, so a test cannot hand them a log. It
// outlives each test, hence the clear in the fixture's constructor.
std::vector<std::string> journal;

struct Service {
    int initialised = 0;
    void Initialize() {
        ++initialised;
        journal.push_back("Initialize");
    }
    void Dispose() { journal.push_back("Dispose"); }
};

class ServiceInstaller : public Behaviour, public di::Installer {
public:
    void InstallBindings(di::Container& container) override {
        // Binding with the lifecycle makes the container call Initialize and Dispose, whose
        // journal entries the wired test looks for.
        container.BindClassAndLifecycle<Service>();
    }
};

// Records its callbacks and, when asked, exercises every scheduler in one frame.
class Probe : public Behaviour {
public:
    // Stays null in a plain Probe; WiredProbe::Construct sets it, and OnCreate then adds
    // "+injected" to its entry.
    Service* service = nullptr;
    bool exercise = false;

    Routine Step() {
        // Even a wait of zero suspends: started in the first frame, the routine records its entry
        // in the second.
        co_await Wait(0.0f);
        journal.push_back("routine");
    }
    FireAndForget AwaitDelay() {
        co_await GetScene().Delays().Delay([] { return 0; }, 0.0f);
        journal.push_back("delay");
    }

protected:
    void OnCreate() override {
        journal.push_back(Object().Name() + ":Create" + (service ? "+injected" : ""));
    }
    void OnStart() override {
        journal.push_back("Start");
        // The wired scene sets this false, so its journal holds lifecycle entries alone.
        if (!exercise) return;
        StartRoutine(Step());
        AwaitDelay();
        // Tying the subscription to the object lets an unload end the timer before it fires.
        GetScene()
            .Frames()
            .Timer(0.0f)
            .Subscribe([](const Unit&) { journal.push_back("timer"); })
            .AddTo(Object());
    }
    void OnUpdate() override { journal.push_back("Update"); }
    void OnLateUpdate() override { journal.push_back("LateUpdate"); }
    void OnDestroy() override { journal.push_back(Object().Name() + ":Destroy"); }

private:
    friend struct engine::Reflect;
    // Maps the JSON key "exercise" to the member; the friend declaration lets Reflect reach this
    // private function.
    static constexpr auto Fields() { return std::tuple{Field("exercise", &Probe::exercise)}; }
};

// A probe that receives the service: only a scene whose installers register it can hold one.
class WiredProbe : public Probe {
private:
    friend struct engine::Reflect;
    void Construct(Service& injected) { service = &injected; }
};

class RuntimeTest : public ::testing::Test {
protected:
    RuntimeTest() {
        journal.clear();
        types.AddBehaviour<Probe>("Probe");
        types.AddBehaviour<WiredProbe>("WiredProbe");
        types.AddBehaviour<ServiceInstaller>("ServiceInstaller");
        // The process id keeps test processes running side by side out of each other's folder;
        // removing it first clears what an earlier run with the same id left behind.
        folder = fs::temp_directory_path() / ("knitting-runtime-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder / "scenes");
        // The order of this list gives the scene indices: 0 is plain, 1 is wired, and 2 is out of
        // range.
        Write("content.json", R"({"scenes": ["scenes/plain.json", "scenes/wired.json"]})");
        Write(
            "scenes/plain.json",
            R"({"objects": [{"id": "probe", "behaviours": [{"type": "Probe", "exercise": true}]}]})");
        Write("scenes/wired.json", R"({"objects": [
            {"id": "context", "behaviours": [{"type": "ServiceInstaller"}]},
            {"id": "hidden", "active": false,
             "behaviours": [{"type": "WiredProbe", "exercise": false}]},
            {"id": "shown", "behaviours": [{"type": "WiredProbe", "exercise": false}]}]})");
        content.emplace(Content::Load(folder, types));
        runtime.emplace(*content, types, settings);
    }
    ~RuntimeTest() override {
        // The runtime was built on the content, types and settings, so it goes first, while they
        // and the folder still exist.
        runtime.reset();
        fs::remove_all(folder);
    }
    void Write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // Content::Load reads it. The parent folder must already exist.
        std::ofstream(folder / name) << text;
    }

    fs::path folder;
    TypeRegistry types;
    StoredSettings settings;
    std::optional<Content> content;
    std::optional<Runtime> runtime;
};

TEST_F(RuntimeTest, OneFrameRunsItsPhasesInOrder) {
    runtime->Start();
    runtime->Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"probe:Create", "Start", "Update", "LateUpdate"}));
    journal.clear();
    runtime->Step();
    // The order comes from the frame's phases, not from the calls: OnStart began the routine, then
    // the delay, then the timer, yet the timer fires first.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"Update", "timer", "routine", "delay", "LateUpdate"}));
}

TEST_F(RuntimeTest, ASceneLoadTakesEffectAtTheEndOfTheFrameAndTheLastRequestWins) {
    runtime->Start();
    runtime->LoadScene(1);
    runtime->LoadScene(0);
    EXPECT_EQ(runtime->ActiveSceneIndex(), 0);
    journal.clear();
    runtime->Step();
    EXPECT_EQ(runtime->ActiveSceneIndex(), 0);
    // Had the first request won, the wired scene would have loaded and the last entry would be
    // "Initialize".
    EXPECT_EQ(journal.back(), "probe:Create") << "a fresh copy of the active scene";
    EXPECT_THROW(runtime->LoadScene(2), Misuse);
}

TEST_F(RuntimeTest, UnloadingEndsEveryPendingRoutineTimerAndDelayWithoutRunningIt) {
    runtime->Start();
    runtime->LoadScene(1);
    runtime->Step();  // starts the routine, the timer and the delay, then unloads
    journal.clear();
    // Zero waits would end in the very next frame, so two more frames give each of them ample
    // chance to show up.
    runtime->Step();
    runtime->Step();
    for (const char* pending : {"routine", "timer", "delay"})
        EXPECT_EQ(std::count(journal.begin(), journal.end(), pending), 0) << pending;
}

TEST_F(RuntimeTest, AWiredSceneInjectsEveryBehaviourBeforeCreationAndInitialisesAfter) {
    runtime->Start();
    EXPECT_FALSE(runtime->ActiveScene()->HasContainer()) << "a scene without installers";
    runtime->LoadScene(1);
    runtime->Step();
    const auto unloaded = std::find(journal.begin(), journal.end(), "probe:Destroy");
    ASSERT_NE(unloaded, journal.end());
    // Comparing from the old probe's destruction onwards skips the first frame's entries. The
    // inactive "hidden" is absent, as it is injected but not yet created.
    EXPECT_EQ(std::vector<std::string>(unloaded, journal.end()),
              (std::vector<std::string>{"probe:Destroy", "shown:Create+injected", "Initialize"}));
    SceneObject& hidden = *runtime->ActiveScene()->Find("hidden");
    EXPECT_NE(hidden.Get<WiredProbe>()->service, nullptr) << "inactive behaviours are injected too";
    journal.clear();
    hidden.SetActive(true);
    // Creation runs inside SetActive, without waiting for a frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"hidden:Create+injected"}));

    journal.clear();
    runtime->LoadScene(0);
    runtime->Step();
    const auto dispose = std::find(journal.begin(), journal.end(), "Dispose");
    const auto destroy = std::find(journal.begin(), journal.end(), "shown:Destroy");
    ASSERT_NE(dispose, journal.end());
    EXPECT_LT(dispose, destroy) << "the container disposes before the objects go";
}

}  // namespace
}  // namespace engine
