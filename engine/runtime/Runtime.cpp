/*
 * Runs the game one frame at a time over at most one loaded scene, together with the schedulers
 * and the optional container that serve it. A frame advances time and input, passes control
 * through the scene and its schedulers in a fixed order, and removes doomed objects last. A load
 * requested through LoadScene is only noted as an index, and Step carries it out after the scene's
 * last stage, when none of that frame's callbacks is still running. Loading ends the old scene,
 * clones the prototype, injects the copies if there is a container, and only then awakens them.
 */
#include "engine/runtime/Runtime.h"

#include "engine/content/Content.h"
#include "engine/content/TypeRegistry.h"
#include "engine/di/Container.h"
#include "engine/di/Installer.h"
#include "engine/motion/AnimationScheduler.h"
#include "engine/reactive/FrameScheduler.h"
#include "engine/render/StateMachineScheduler.h"
#include "engine/routines/RoutineScheduler.h"
#include "engine/scene/Clone.h"
#include "engine/scene/Misuse.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/StoredSettings.h"
#include "engine/tasks/DelayScheduler.h"
#include "engine/ui/EventSystem.h"

namespace engine {

namespace {

// Asked of the prototype rather than the copy, because Loaded must know whether to make a
// container before anything is cloned. Inactive objects count as well, and the order of the search
// does not matter since one installer is enough.
bool HasInstallers(const Scene& prototype, const Content& content, int index) {
    if (!content.AssetInstallers(index).empty()) return true;
    std::vector<const SceneObject*> pending;
    for (const auto& root : prototype.Roots()) pending.push_back(root.get());
    while (!pending.empty()) {
        const SceneObject* object = pending.back();
        pending.pop_back();
        for (const auto& behaviour : object->Behaviours())
            if (dynamic_cast<const di::Installer*>(behaviour.get())) return true;
        for (int i = 0; i < object->ChildCount(); ++i) pending.push_back(object->Child(i));
    }
    return false;
}

// Every object of the scene in depth-first pre-order: the order the scene lists its
// installers and the order behaviours are injected.
void Walk(SceneObject& object, const std::function<void(SceneObject&)>& visit) {
    visit(object);
    for (int i = 0; i < object.ChildCount(); ++i) Walk(*object.Child(i), visit);
}

}  // namespace

// Everything one loaded scene owns. Members are declared in the order they must be built;
// `Unload` ends them explicitly in the order the game relies on.
class Runtime::Loaded {
public:
    Loaded(Runtime& runtime, int index, bool withContainer)
        : routines(runtime._clock),
          frames(runtime._clock),
          delays(runtime._clock),
          stateMachines(runtime._clock),
          animations(runtime._clock),
          scene(index) {
        // Made before the services are handed over, because SetServices takes the bare pointer. It
        // stays null without installers, and Scene::Container then throws a Misuse.
        if (withContainer) container = std::make_unique<di::Container>();
        scene.SetServices({.runtime = &runtime,
                           .clock = &runtime._clock,
                           .input = &runtime._input,
                           .routines = &routines,
                           .frames = &frames,
                           .delays = &delays,
                           .container = container.get(),
                           .pointerTargets = &events,
                           .animations = &animations,
                           .stateMachines = &stateMachines,
                           .screen = &runtime._screen});
        // Lets the scheduler stop an object's routines when that object is deactivated or
        // destroyed.
        scene.AddListener(routines);
    }

    RoutineScheduler routines;
    FrameScheduler frames;
    DelayScheduler delays;
    StateMachineScheduler stateMachines;
    motion::AnimationScheduler animations;
    EventSystem events;
    std::unique_ptr<di::Container> container;
    // Declared last, so it is destroyed first, while the schedulers and the container its services
    // point to still exist.
    Scene scene;
};

Runtime::Runtime(const engine::Content& content, const TypeRegistry& types,
                 StoredSettings& settings)
    : _content(content), _types(types), _settings(settings) {}

// Unloading in the body lets the last disable and destroy callbacks run while the clock, input and
// screen are still there; the screen is declared after the loaded scene and would otherwise end
// before it.
Runtime::~Runtime() {
    Unload();
}

void Runtime::Start() {
    Load(0);
}

void Runtime::Step() {
    // The step is nominal, not measured: a target of 60 gives about 0.0167 seconds, a target of 30
    // about 0.0333.
    Step(1.0f / static_cast<float>(_targetFrameRate));
}

void Runtime::Step(float seconds) {
    // Time moves before input is sampled and before any callback, and it does so even with no
    // scene loaded.
    _clock.Advance(seconds);
    _input.Sample(_clock);
    if (_loaded) {
        Scene& scene = _loaded->scene;
        _loaded->events.Process(scene, _input);
        // Starts precede updates, so a behaviour started here gets its first update in the same
        // frame.
        scene.RunStarts();
        scene.RunUpdates();
        _loaded->frames.Tick();
        if (_loaded->container) _loaded->container->Ticks().Tick();
        _loaded->routines.Resume();
        _loaded->delays.Advance();
        _loaded->stateMachines.Advance();
        _loaded->animations.Advance();
        scene.RunLateUpdates();
        // Objects doomed anywhere in the frame keep their memory until this point.
        scene.ApplyDestructions();
    }
    // The request is cleared before the load runs, so one made by a callback during the load
    // survives. With 2 pending, the field becomes -1 and Load(2) runs; if a creation callback then
    // asks for 3, the 3 stays until the end of the next frame.
    if (_pendingLoad >= 0) Load(std::exchange(_pendingLoad, -1));
}

void Runtime::LoadScene(int index) {
    // Checked here so that a bad index throws in the caller, not at the end of the frame. With
    // three scenes, 0 to 2 pass.
    if (index < 0 || index >= _content.SceneCount())
        throw Misuse("there is no scene " + std::to_string(index) + " to load; the content has " +
                     std::to_string(_content.SceneCount()));
    _pendingLoad = index;
}

int Runtime::ActiveSceneIndex() const {
    return _loaded ? _loaded->scene.Index() : -1;
}

Scene* Runtime::ActiveScene() const {
    return _loaded ? &_loaded->scene : nullptr;
}

void Runtime::SetTargetFrameRate(int framesPerSecond) {
    // Step divides by this value, so zero must not get in.
    if (framesPerSecond <= 0)
        throw Misuse("the frame-rate target must be positive, not " +
                     std::to_string(framesPerSecond));
    _targetFrameRate = framesPerSecond;
}

void Runtime::SetScreenSize(int width, int height) {
    if (width <= 0 || height <= 0)
        throw Misuse("the screen must have a positive size, not " + std::to_string(width) + "x" +
                     std::to_string(height));
    _screen = {width, height};
}

void Runtime::OnSceneLoaded(std::function<void(Scene&)> observer) {
    // Observers outlast scene changes and are called after each load; one added after Start has
    // missed the first scene.
    _sceneObservers.push_back(std::move(observer));
}

void Runtime::Unload() {
    if (!_loaded) return;
    // The container's components are disposed first, while everything they hold still exists;
    // then the objects go with their callbacks; then whatever was still pending ends unrun.
    if (_loaded->container) _loaded->container->Dispose();
    _loaded->scene.DestroyAll();
    _loaded->routines.Clear();
    _loaded->frames.Clear();
    _loaded->delays.Clear();
    _loaded->stateMachines.Clear();
    _loaded->animations.Clear();
    _loaded.reset();
}

void Runtime::Load(int index) {
    Unload();
    const Scene& prototype = _content.ScenePrototype(index);
    // Set before cloning and awakening, so callbacks that ask for the active scene already get the
    // new one.
    _loaded = std::make_unique<Loaded>(*this, index, HasInstallers(prototype, _content, index));
    Scene& scene = _loaded->scene;
    CloneAll(prototype, scene);
    if (di::Container* container = _loaded->container.get()) {
        // The scene is the platform's context for the components the container makes.
        container->BindInstance<Scene>(scene);
        for (di::Installer* installer : _content.AssetInstallers(index))
            container->Install(*installer);
        // Gathered first so that the installers are all handed over before any injection: a
        // behaviour early in the walk may need something bound by an installer further on. An
        // installer that is itself a behaviour is therefore installed before it is injected.
        std::vector<Behaviour*> behaviours;
        for (const auto& root : scene.Roots())
            Walk(*root, [&](SceneObject& object) {
                for (const auto& behaviour : object.Behaviours())
                    behaviours.push_back(behaviour.get());
            });
        for (Behaviour* behaviour : behaviours)
            if (auto* installer = dynamic_cast<di::Installer*>(behaviour))
                container->Install(*installer);
        for (Behaviour* behaviour : behaviours) _types.Inject(*behaviour, *container);
    }
    // Comes after injection, so creation callbacks find their injected members.
    scene.Awaken();
    if (_loaded->container) _loaded->container->Initialize();
    // Start callbacks have not run yet at this point; they belong to the next Step.
    for (const auto& observer : _sceneObservers) observer(scene);
}

}  // namespace engine
