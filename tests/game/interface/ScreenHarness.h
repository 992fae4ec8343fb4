#pragma once

#include <unistd.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/content/Content.h"
#include "engine/content/TypeRegistry.h"
#include "engine/di/Container.h"
#include "engine/events/EventBus.h"
#include "engine/input/Input.h"
#include "engine/input/InputSource.h"
#include "engine/reactive/FrameScheduler.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/StoredSettings.h"
#include "engine/tasks/DelayScheduler.h"
#include "engine/tasks/FireAndForget.h"
#include "engine/time/Clock.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/interface/UIManager.h"
#include "game/state/GameObservables.h"
#include "game/state/GameStateManager.h"
#include "game/state/MechanicManager.h"
#include "game/state/Signals.h"
#include "game/wiring/GameSignalsInstaller.h"

namespace knitting::testing {

// One finger that tests tap with. Each tap goes down in the next frame and lifts in the one
// after; frames with nothing queued have no input.
class TapInput : public engine::InputSource {
public:
    void Tap(engine::Vec2 at) {
        _frames.push_back(Frame(at, engine::TouchPhase::Began));
        _frames.push_back(Frame(at, engine::TouchPhase::Ended));
    }
    engine::InputFrame Next(const engine::Clock&) override {
        if (_frames.empty()) return {};
        engine::InputFrame frame = _frames.front();
        _frames.pop_front();
        return frame;
    }
    bool Finished() const override { return _frames.empty(); }

private:
    static engine::InputFrame Frame(engine::Vec2 at, engine::TouchPhase phase) {
        engine::InputFrame frame;
        frame.pointer = at;
        frame.primaryDown = phase == engine::TouchPhase::Began;
        frame.primaryHeld = phase == engine::TouchPhase::Began;
        frame.primaryUp = phase == engine::TouchPhase::Ended;
        frame.touchCount = 1;
        frame.touches[0] = {0, at, phase};
        return frame;
    }

    std::deque<engine::InputFrame> _frames;
};

// The game scene's interface built by hand, as the content authors it: a canvas with the four
// screens (all hidden), three restart buttons (in-game, fail and finish screens), the
// next-level button on the finish screen and the undo button on the in-game screen. The state
// holders and the screen manager are bound in a container as the game's installers bind them,
// and frames run in the runtime's order, with the interface's clicks in the input phase.
//
// A runtime stands behind the scene for the stored settings and scene loading; its own scene 1
// (empty) is the active one, so a reload request shows up in `loads` after `ApplyLoads`.
class ScreenHarness {
public:
    static constexpr float FrameSeconds = 1.0f / 60.0f;
    static constexpr int GameScene = 1;

    // Whether the game state runs its own start-up (IdleState 0.01 s in, InGameState at the
    // first press) or is set by the test alone.
    enum class StartUp { SetByTest, GameFlow };

    explicit ScreenHarness(StartUp startUp = StartUp::SetByTest) {
        input.SetSource(&taps);
        scene.SetServices({.runtime = &runtime,
                           .clock = &clock,
                           .input = &input,
                           .frames = &frames,
                           .delays = &delays,
                           .container = &container,
                           .pointerTargets = &events,
                           .screen = &screen});
        LoadRuntimeScene(GameScene);
        runtime.OnSceneLoaded([this](engine::Scene& loaded) { loads.push_back(loaded.Index()); });

        BuildInterface();

        container.SetFailureReporter(
            [this](const engine::di::Container::Failure& failure) { failures.push_back(failure); });
        container.BindInstance<engine::Scene>(scene);
        container.Install<GameSignalsInstaller>();
        if (startUp == StartUp::GameFlow) {
            container.BindClassAndLifecycle<GameStateManager>();
        } else {
            container.BindClass<GameStateManager>();
        }
        container.BindClass<GameObservables>();
        container.BindClass<MechanicManager>();
        container.BindInstance(baseSettings);
        container.BindLifecycle<UIManager>();

        engine::EventBus& bus = container.Resolve<engine::EventBus>();
        bus.Subscribe<SignalUndo>([this] { signals.push_back("SignalUndo"); });
        bus.Subscribe<SignalSaveLevel>([this] { signals.push_back("SignalSaveLevel"); });
        engine::SetUnobservedFailureReporter(
            [this](const std::string& line) { unobserved.push_back(line); });
    }
    ScreenHarness(const ScreenHarness&) = delete;
    ScreenHarness& operator=(const ScreenHarness&) = delete;
    ~ScreenHarness() {
        EndScene();
        engine::SetUnobservedFailureReporter({});
    }

    // The end of a scene load: creation callbacks, then the initialise calls.
    void Start() {
        scene.Awaken();
        container.Initialize();
    }
    // Ends the scene as an unload does: dispose, destroy every object, then drop what is pending.
    void EndScene() {
        if (_ended) return;
        _ended = true;
        container.Dispose();
        scene.DestroyAll();
        frames.Clear();
        delays.Clear();
    }

    // One frame of 1/60 s, its phases in the runtime's order.
    void Frame() {
        clock.Advance(FrameSeconds);
        input.Sample(clock);
        events.Process(scene, input);
        scene.RunStarts();
        scene.RunUpdates();
        frames.Tick();
        container.Ticks().Tick();
        delays.Advance();
        scene.RunLateUpdates();
        scene.ApplyDestructions();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    // Presses and releases over the middle of `button`: it clicks in the second frame.
    void Click(const engine::Button& button) {
        taps.Tap(button.Object().Get<engine::RectTransform>()->ScreenRect().Center());
        Frames(2);
    }
    // Runs one frame of the runtime, in which a requested load takes effect.
    void ApplyLoads() { runtime.Step(); }
    void LoadRuntimeScene(int index) {
        if (!runtime.ActiveScene()) runtime.Start();
        runtime.LoadScene(index);
        runtime.Step();
    }

    void SetGameState(GameStates state) {
        container.Resolve<GameStateManager>().ChangeState(state);
    }
    void SetPhase(MechanicState phase) { container.Resolve<MechanicManager>().ChangeState(phase); }

    // The ids of the screens that are active, in the canvas's order.
    std::vector<std::string> ShownScreens() const {
        std::vector<std::string> shown;
        for (int i = 0; i < canvas->ChildCount(); ++i)
            if (canvas->Child(i)->ActiveSelf()) shown.push_back(canvas->Child(i)->Id());
        return shown;
    }

private:
    engine::SceneObject& Screen(std::string id) {
        engine::SceneObject& object = scene.CreateObject(id, canvas.Get());
        object.SetId(std::move(id));
        engine::RectTransform& rect = object.Add<engine::RectTransform>();
        rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        rect.SetSize({0.0f, 0.0f});
        object.SetActive(false);
        return object;
    }
    // A 300 x 120 button with an image face, `offset` canvas units from its screen's centre.
    engine::Button& MakeButton(engine::SceneObject& screenObject, std::string id,
                               engine::Vec2 offset) {
        engine::SceneObject& object = scene.CreateObject(id, &screenObject);
        object.SetId(std::move(id));
        engine::RectTransform& rect = object.Add<engine::RectTransform>();
        rect.SetAnchoredPosition(offset);
        rect.SetSize({300.0f, 120.0f});
        object.Add<engine::Image>();
        return object.Add<engine::Button>();
    }
    void BuildInterface() {
        canvas = scene.CreateObject("canvas");
        canvas->SetId("canvas");
        canvas->Add<engine::Canvas>();
        preGame = Screen("pre-game-screen");
        inGame = Screen("in-game-screen");
        fail = Screen("fail-screen");
        finish = Screen("finish-screen");
        inGameRestart = MakeButton(*inGame, "in-game-restart-button", {-380.0f, 840.0f});
        undo = MakeButton(*inGame, "undo-button", {380.0f, 840.0f});
        failRestart = MakeButton(*fail, "fail-restart-button", {0.0f, -500.0f});
        finishRestart = MakeButton(*finish, "finish-restart-button", {-200.0f, -300.0f});
        nextLevel = MakeButton(*finish, "next-level-button", {200.0f, -300.0f});
        baseSettings.PreGameUI = preGame;
        baseSettings.InGameUI = inGame;
        baseSettings.FailUI = fail;
        baseSettings.FinishUI = finish;
        baseSettings.RestartButtons = {inGameRestart, failRestart, finishRestart};
        baseSettings.NextLevelButton = nextLevel;
        baseSettings.UndoButton = undo;
    }

    // The runtime needs content to load; it gets two empty scenes, the boot scene and scene 1.
    struct EmptyContent {
        EmptyContent() {
            namespace fs = std::filesystem;
            const fs::path folder =
                fs::temp_directory_path() / ("knitting-screens-" + std::to_string(::getpid()));
            fs::create_directories(folder / "scenes");
            std::ofstream(folder / "content.json")
                << R"({"scenes": ["scenes/boot.json", "scenes/game.json"]})";
            std::ofstream(folder / "scenes" / "boot.json") << R"({"objects": []})";
            std::ofstream(folder / "scenes" / "game.json") << R"({"objects": []})";
            content.emplace(engine::Content::Load(folder, types));
            fs::remove_all(folder);
        }
        engine::TypeRegistry types;
        std::optional<engine::Content> content;
    };
    static EmptyContent& Empty() {
        static EmptyContent empty;
        return empty;
    }

    bool _ended = false;

public:
    engine::StoredSettings settings;
    engine::Runtime runtime{*Empty().content, Empty().types, settings};
    engine::Clock clock;
    TapInput taps;
    engine::Input input;
    engine::EventSystem events;
    engine::ScreenSize screen;
    engine::FrameScheduler frames{clock};
    engine::DelayScheduler delays{clock};
    UIManager::BaseSettings baseSettings;
    engine::di::Container container;
    // Declared after the container and the schedulers: its objects go first.
    engine::Scene scene{GameScene};

    // Live, so that a test may destroy any of them.
    engine::Live<engine::SceneObject> canvas;
    engine::Live<engine::SceneObject> preGame;
    engine::Live<engine::SceneObject> inGame;
    engine::Live<engine::SceneObject> fail;
    engine::Live<engine::SceneObject> finish;
    engine::Live<engine::Button> inGameRestart;
    engine::Live<engine::Button> failRestart;
    engine::Live<engine::Button> finishRestart;
    engine::Live<engine::Button> nextLevel;
    engine::Live<engine::Button> undo;

    // What happened: runtime scene loads by index, the fired signals in order, the container's
    // life-cycle failures, and unobserved failures of fire-and-forget routines.
    std::vector<int> loads;
    std::vector<std::string> signals;
    std::vector<engine::di::Container::Failure> failures;
    std::vector<std::string> unobserved;
};

}  // namespace knitting::testing
