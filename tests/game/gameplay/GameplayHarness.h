#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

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
#include "engine/scene/PointerTargets.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/StoredSettings.h"
#include "engine/tasks/DelayScheduler.h"
#include "engine/time/Clock.h"
#include "game/gameplay/LevelController.h"
#include "game/state/GameObservables.h"
#include "game/state/GameStateManager.h"
#include "game/state/MechanicManager.h"
#include "game/wiring/GameSignalsInstaller.h"

namespace knitting::testing {

// One finger (id 0) that tests put down, move and lift by hand. Each call takes effect in the
// next frame: `Tap` goes down there and lifts in the frame after; `Hold` goes down (or moves, if
// already down) and stays down until `Release`.
class TouchInput : public engine::InputSource {
public:
    void Tap(engine::Vec2 at = {540, 960}) {
        _at = at;
        _pressPending = true;
        _releasePending = true;
    }
    void Hold(engine::Vec2 at = {540, 960}) {
        _at = at;
        if (!_down) _pressPending = true;
    }
    void Release() { _releasePending = true; }

    engine::InputFrame Next(const engine::Clock&) override {
        engine::InputFrame frame;
        frame.pointer = _at;
        if (_pressPending) {
            _pressPending = false;
            _down = true;
            frame.primaryDown = frame.primaryHeld = true;
            Touch(frame, engine::TouchPhase::Began);
        } else if (_releasePending && _down) {
            _releasePending = false;
            _down = false;
            frame.primaryUp = true;
            Touch(frame, engine::TouchPhase::Ended);
        } else if (_down) {
            frame.primaryHeld = true;
            Touch(frame, engine::TouchPhase::Moved);
        }
        return frame;
    }
    bool Finished() const override { return !_pressPending && !_down; }

private:
    void Touch(engine::InputFrame& frame, engine::TouchPhase phase) const {
        frame.touchCount = 1;
        frame.touches[0] = {0, _at, phase};
    }

    engine::Vec2 _at{540, 960};
    bool _pressPending = false;
    bool _releasePending = false;
    bool _down = false;
};

// The interface event system reduced to one switch: whether the finger is over an element.
class FakeInterface : public engine::PointerTargets {
public:
    bool IsPointerOverElement(int) const override { return pointerOverElement; }
    bool HasSelectedElement() const override { return false; }

    bool pointerOverElement = false;
};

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

// A game scene built by hand: the schedulers the runtime owns, the state holders bound in a
// container as the game's installers bind them, and frames run in the runtime's order. Add
// behaviours with `Add` (which injects them, as a scene load does), then `Start`.
class GameplayHarness {
public:
    static constexpr float FrameSeconds = 1.0f / 60.0f;

    GameplayHarness() {
        input.SetSource(&touch);
        scene.SetServices({.runtime = &runtime,
                           .clock = &clock,
                           .input = &input,
                           .routines = &routines,
                           .frames = &frames,
                           .delays = &delays,
                           .container = &container,
                           .pointerTargets = &interface,
                           .animations = &animations,
                           .stateMachines = &stateMachines,
                           .screen = &screen});
        scene.AddListener(routines);
        container.BindInstance<engine::Scene>(scene);
        container.Install<GameSignalsInstaller>();
        container.BindClassAndLifecycle<GameStateManager>();
        container.BindClass<GameObservables>();
        container.BindClass<MechanicManager>();
        container.BindInstance(levels);
    }
    GameplayHarness(const GameplayHarness&) = delete;
    GameplayHarness& operator=(const GameplayHarness&) = delete;
    // Ends the scene as an unload does: dispose, destroy every object, then drop what is pending.
    ~GameplayHarness() {
        container.Dispose();
        scene.DestroyAll();
        routines.Clear();
        frames.Clear();
        delays.Clear();
        animations.Clear();
        stateMachines.Clear();
    }

    engine::SceneObject& Object(std::string name, engine::SceneObject* parent = nullptr,
                                engine::Vec3 localPosition = engine::Vec3{0.0f}) {
        engine::SceneObject& object = scene.CreateObject(std::move(name), parent);
        object.Transform().SetLocalPosition(localPosition);
        return object;
    }
    // Adds a behaviour and injects it, as a scene load injects every behaviour (inactive ones
    // included) before any creation callback.
    template <class B>
    B& Add(engine::SceneObject& object) {
        B& behaviour = object.Add<B>();
        container.Inject(behaviour);
        return behaviour;
    }
    // The end of a scene load: creation callbacks of the active objects, then the initialise
    // calls.
    void Start() {
        scene.Awaken();
        container.Initialize();
    }

    // One frame of 1/60 s, its phases in the runtime's order.
    void Frame() {
        clock.Advance(FrameSeconds);
        input.Sample(clock);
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

private:
    static LevelController::LevelData Level(int parts) {
        LevelController::LevelData level;
        level.UIObjectSprites.assign(static_cast<std::size_t>(parts), nullptr);
        level.Colors = {{0.93f, 0.55f, 0.63f, 1.0f}, {0.45f, 0.62f, 0.86f, 1.0f}};
        level.ColorSprites = {nullptr, nullptr};
        level.RingValues = {0.0f, 0.15f, 0.3f, 0.45f, 0.6f, 0.8f, 1.0f};
        level.RingCounts = {3, 3, 3, 3, 3, 3};
        return level;
    }

    // The runtime stands behind the scene only for what it owns for the whole run: the stored
    // settings (and the frame-rate target). It needs content, so it gets an empty one.
    struct EmptyContent {
        EmptyContent() {
            namespace fs = std::filesystem;
            folder =
                fs::temp_directory_path() / ("knitting-gameplay-" + std::to_string(::getpid()));
            fs::create_directories(folder / "scenes");
            std::ofstream(folder / "content.json") << R"({"scenes": ["scenes/empty.json"]})";
            std::ofstream(folder / "scenes" / "empty.json") << R"({"objects": []})";
            content.emplace(engine::Content::Load(folder, types));
            fs::remove_all(folder);
        }
        std::filesystem::path folder;
        engine::TypeRegistry types;
        std::optional<engine::Content> content;
    };
    static EmptyContent& Empty() {
        static EmptyContent empty;
        return empty;
    }

public:
    // Three plausible levels; tests may change them before anything reads them.
    std::vector<LevelController::LevelData> levels{Level(3), Level(2), Level(3)};
    engine::StoredSettings settings;
    engine::Clock clock;
    TouchInput touch;
    engine::Input input;
    FakeInterface interface;
    engine::ScreenSize screen;
    engine::RoutineScheduler routines{clock};
    engine::FrameScheduler frames{clock};
    engine::DelayScheduler delays{clock};
    engine::motion::AnimationScheduler animations{clock};
    engine::StateMachineScheduler stateMachines{clock};

    engine::Runtime runtime{*Empty().content, Empty().types, settings};
    engine::di::Container container;
    // Declared last: its objects go before the schedulers and the container they use.
    engine::Scene scene{1};
};

}  // namespace knitting::testing
