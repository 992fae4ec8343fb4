#pragma once

#include <stdlib.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <tuple>
#include <type_traits>

#include "engine/content/Content.h"
#include "engine/content/TypeRegistry.h"
#include "engine/di/Container.h"
#include "engine/events/EventBus.h"
#include "engine/input/Input.h"
#include "engine/input/InputSource.h"
#include "engine/motion/AnimationScheduler.h"
#include "engine/reactive/FrameScheduler.h"
#include "engine/render/StateMachineScheduler.h"
#include "engine/routines/RoutineScheduler.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Misuse.h"
#include "engine/scene/PointerTargets.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Scene.h"
#include "engine/storage/StoredSettings.h"
#include "engine/tasks/DelayScheduler.h"
#include "engine/time/Clock.h"
#include "engine/ui/EventSystem.h"
#include "game/state/GameObservables.h"
#include "game/state/GameStateManager.h"
#include "game/state/MechanicManager.h"
#include "game/wiring/GameSignalsInstaller.h"
#include "tests/support/ContentPictures.h"

namespace knitting::testing {

// Sets the authored field `name` of a behaviour, as content would, without a friend in the
// game's headers. A name the type does not author (or a value of the wrong type) is an error.
template <class T, class V>
void Author(T& behaviour, std::string_view name, const V& value) {
    bool found = false;
    std::apply(
        [&](const auto&... field) {
            (
                [&] {
                    using F = std::remove_cvref_t<decltype(behaviour.*(field.member))>;
                    if constexpr (std::is_assignable_v<F&, const V&>) {
                        if (field.name != name) return;
                        behaviour.*(field.member) = value;
                        found = true;
                    }
                }(),
                ...);
        },
        engine::Reflect::Fields<T>());
    if (!found)
        throw std::logic_error(engine::TypeName<T>() + " authors no field '" + std::string(name) +
                               "' of that type");
}

// One finger that tests tap with: each tap goes down in the next frame and lifts in the one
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

// Files (path relative to the folder, text) written into a fresh temporary folder, which goes
// with this object; content loads from it.
class ContentFolder {
public:
    explicit ContentFolder(const std::map<std::string, std::string>& files) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "knitting-content-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
        _folder = pattern;
        for (const auto& [file, text] : files) {
            std::filesystem::create_directories((_folder / file).parent_path());
            std::ofstream(_folder / file) << text;
        }
    }
    ~ContentFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(_folder, ignored);
    }
    ContentFolder(const ContentFolder&) = delete;
    ContentFolder& operator=(const ContentFolder&) = delete;

    engine::Content Load(const engine::TypeRegistry& types) const {
        engine::testing_support::WriteNamedPictures(_folder);
        return engine::Content::Load(_folder, types);
    }

private:
    std::filesystem::path _folder;
};

// A game scene built by hand, as the runtime would run it: the schedulers the runtime owns
// per scene, given to the scene as its services; the state holders bound in a container as the
// game's installers bind them; and frames run in the runtime's phase order. A runtime stands
// behind the scene for what it owns for the whole run (the stored settings, the frame-rate
// target, scene loading).
//
// Harnesses derive from it and add their own input source (set on `input`), objects and
// bindings. One whose own members the scene's behaviours or components use must call
// `EndScene` in its destructor, while those members still exist.
class SceneHarness {
public:
    static constexpr float FrameSeconds = 1.0f / 60.0f;
    // The game scene's index in the game's content; the boot scene is 0.
    static constexpr int GameScene = 1;

    // Whether the game state runs its own start-up (IdleState 0.01 s in, InGameState at the
    // first press) or is set by the test alone.
    enum class StartUp { SetByTest, GameFlow };

    SceneHarness(const SceneHarness&) = delete;
    SceneHarness& operator=(const SceneHarness&) = delete;
    ~SceneHarness() { EndScene(); }

    // The end of a scene load: creation callbacks of the active objects, then the initialise
    // calls.
    void Start() {
        scene.Awaken();
        container.Initialize();
    }
    // Ends the scene as an unload does: dispose, destroy every object, then drop what is
    // pending. Only the first call does anything.
    void EndScene() {
        if (_ended) return;
        _ended = true;
        container.Dispose();
        scene.DestroyAll();
        routines.Clear();
        frames.Clear();
        delays.Clear();
        animations.Clear();
        stateMachines.Clear();
    }

    // One frame of 1/60 s, its phases in the runtime's order; the interface's clicks are
    // processed in the input phase unless a stand-in answers for the interface.
    void Frame() {
        clock.Advance(FrameSeconds);
        input.Sample(clock);
        if (_interfaceEvents) events.Process(scene, input);
        scene.RunStarts();
        scene.RunUpdates();
        frames.Tick();
        container.Ticks().Tick();
        routines.Resume();
        delays.Advance();
        stateMachines.Advance();
        animations.Advance();
        scene.RunLateUpdates();
        scene.ApplyDestructions();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }

    template <class T>
    T& Resolve() {
        return container.Resolve<T>();
    }
    engine::EventBus& Bus() { return Resolve<engine::EventBus>(); }
    MechanicManager& Mechanics() { return Resolve<MechanicManager>(); }
    GameObservables& Observables() { return Resolve<GameObservables>(); }
    MechanicState Phase() { return Mechanics().GetMechanicState(); }
    void SetPhase(MechanicState phase) { Mechanics().ChangeState(phase); }
    void SetGameState(GameStates state) { Resolve<GameStateManager>().ChangeState(state); }

protected:
    // The runtime holds an empty game content: a boot scene and a game scene, both without
    // objects.
    explicit SceneHarness(StartUp startUp)
        : SceneHarness(startUp, Empty().content, Empty().types) {}
    // The runtime holds `content`, loaded with `types`; both outlive the harness.
    SceneHarness(StartUp startUp, const engine::Content& content, const engine::TypeRegistry& types)
        : runtime(content, types, settings) {
        scene.SetServices(Services(events));
        scene.AddListener(routines);
        container.BindInstance<engine::Scene>(scene);
        container.Install<GameSignalsInstaller>();
        if (startUp == StartUp::GameFlow) {
            container.BindClassAndLifecycle<GameStateManager>();
        } else {
            container.BindClass<GameStateManager>();
        }
        container.BindClass<GameObservables>();
        container.BindClass<MechanicManager>();
    }

    // The scene asks `standIn` whether the finger is over the interface, and the event system
    // takes no part in the frames.
    void StandInForTheInterface(const engine::PointerTargets& standIn) {
        _interfaceEvents = false;
        scene.SetServices(Services(standIn));
    }

private:
    engine::SceneServices Services(const engine::PointerTargets& pointerTargets) {
        return {.runtime = &runtime,
                .clock = &clock,
                .input = &input,
                .routines = &routines,
                .frames = &frames,
                .delays = &delays,
                .container = &container,
                .pointerTargets = &pointerTargets,
                .animations = &animations,
                .stateMachines = &stateMachines,
                .screen = &screen};
    }

    struct EmptyContent {
        EmptyContent()
            : content(ContentFolder({{"content.json",
                                      R"({"scenes": ["scenes/boot.json", "scenes/game.json"]})"},
                                     {"scenes/boot.json", R"({"objects": []})"},
                                     {"scenes/game.json", R"({"objects": []})"}})
                          .Load(types)) {}
        engine::TypeRegistry types;
        engine::Content content;
    };
    static const EmptyContent& Empty() {
        static const EmptyContent empty;
        return empty;
    }

public:
    engine::StoredSettings settings;
    engine::Runtime runtime;
    engine::Clock clock;
    engine::Input input;
    engine::EventSystem events;
    engine::ScreenSize screen;
    engine::RoutineScheduler routines{clock};
    engine::FrameScheduler frames{clock};
    engine::DelayScheduler delays{clock};
    engine::motion::AnimationScheduler animations{clock};
    engine::StateMachineScheduler stateMachines{clock};
    engine::di::Container container;
    // Declared last: its objects go before the schedulers and the container they use.
    engine::Scene scene{GameScene};

private:
    bool _interfaceEvents = true;
    bool _ended = false;
};

}  // namespace knitting::testing
