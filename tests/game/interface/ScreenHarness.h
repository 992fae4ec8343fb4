#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/di/Container.h"
#include "engine/events/EventBus.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Live.h"
#include "engine/scene/SceneObject.h"
#include "engine/tasks/FireAndForget.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/interface/UIManager.h"
#include "game/state/Signals.h"
#include "tests/game/SceneHarness.h"

namespace knitting::testing {

// The game scene's interface built by hand, as the content authors it: a canvas with the four
// screens (all hidden), three restart buttons (in-game, fail and finish screens), the
// next-level button on the finish screen and the undo button on the in-game screen. The state
// holders and the screen manager are bound in a container as the game's installers bind them,
// and frames run in the runtime's order, with the interface's clicks in the input phase.
//
// A runtime stands behind the scene for the stored settings and scene loading; its own scene 1
// (empty) is the active one, so a reload request shows up in `loads` after `ApplyLoads`.
class ScreenHarness : public SceneHarness {
public:
    explicit ScreenHarness(StartUp startUp = StartUp::SetByTest) : SceneHarness(startUp) {
        input.SetSource(&taps);
        LoadRuntimeScene(GameScene);
        runtime.OnSceneLoaded([this](engine::Scene& loaded) { loads.push_back(loaded.Index()); });

        BuildInterface();

        container.SetFailureReporter(
            [this](const engine::di::Container::Failure& failure) { failures.push_back(failure); });
        container.BindInstance(baseSettings);
        container.BindLifecycle<UIManager>();

        engine::EventBus& bus = Bus();
        bus.Subscribe<SignalUndo>([this] { signals.push_back("SignalUndo"); });
        bus.Subscribe<SignalSaveLevel>([this] { signals.push_back("SignalSaveLevel"); });
        engine::SetUnobservedFailureReporter(
            [this](const std::string& line) { unobserved.push_back(line); });
    }
    ~ScreenHarness() {
        EndScene();
        engine::SetUnobservedFailureReporter({});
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

public:
    TapInput taps;
    UIManager::BaseSettings baseSettings;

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
