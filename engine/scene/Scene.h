#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Behaviour;
class Clock;
class DelayScheduler;
class FrameScheduler;
class Input;
class ObjectListener;
class PointerTargets;
class RoutineScheduler;
class Runtime;
class SceneObject;

class StateMachineScheduler;

namespace di {
class Container;
}
namespace motion {
class AnimationScheduler;
}

// The screen in pixels; (0, 0) is its bottom left corner.
struct ScreenSize {
    int width = 1080;
    int height = 1920;
};

// The services of the running game that a scene hands its behaviours and components. The
// runtime fills them in for a loaded scene; a scene used only to hold content has none.
struct SceneServices {
    Runtime* runtime = nullptr;
    const Clock* clock = nullptr;
    const Input* input = nullptr;
    RoutineScheduler* routines = nullptr;
    FrameScheduler* frames = nullptr;
    DelayScheduler* delays = nullptr;
    di::Container* container = nullptr;
    const PointerTargets* pointerTargets = nullptr;  // the interface event system, if any
    motion::AnimationScheduler* animations = nullptr;
    StateMachineScheduler* stateMachines = nullptr;
    const ScreenSize* screen = nullptr;
};

// One loaded scene: it owns its objects and runs their behaviours' callbacks in the frame's
// phases. Changes made while a phase walks its lists are safe: added behaviours first run in
// the next pass, and destruction is deferred to the end of the frame.
class Scene {
public:
    explicit Scene(int index = -1);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    int Index() const { return _index; }

    // Services; using one the scene was not given is a reported misuse.
    void SetServices(const SceneServices& services) { _services = services; }
    engine::Runtime& Runtime() const;
    const Clock& Time() const;
    const engine::Input& Input() const;
    RoutineScheduler& Routines() const;
    FrameScheduler& Frames() const;
    DelayScheduler& Delays() const;
    di::Container& Container() const;
    motion::AnimationScheduler& Animations() const;
    StateMachineScheduler& StateMachines() const;
    const ScreenSize& Screen() const;
    bool HasContainer() const { return _services.container != nullptr; }
    const PointerTargets* InterfaceEvents() const { return _services.pointerTargets; }

    // A new active object, the last child of `parent` (or the last top-level object). Its
    // callbacks run only once both it and the scene are awake; see `Introduce`.
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    const std::vector<std::unique_ptr<SceneObject>>& Roots() const { return _roots; }
    // The first object with this authored id, in depth-first pre-order, or null.
    SceneObject* Find(std::string_view id) const;

    // Runs the creation and enable callbacks of every object active at this moment, in
    // depth-first scene order, and from then on at every activation.
    void Awaken();
    bool Awake() const { return _awake; }
    // Delivers the activation callbacks of an object built while they were held back (a clone
    // that is complete), if the scene is awake and the object active in hierarchy.
    void Introduce(SceneObject& object);
    // While held, new objects and behaviours get no callbacks; cloning holds them until the
    // copy is complete.
    class Hold {
    public:
        explicit Hold(Scene& scene) : _scene(scene), _was(scene._holding) { scene._holding = true; }
        ~Hold() { _scene._holding = _was; }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        Scene& _scene;
        bool _was;
    };

    // Requests destruction at the end of the frame. From the request on, live references to the
    // object, its descendants and their behaviours test absent. A second request does nothing.
    void Destroy(SceneObject& object);

    // Frame phases, in the runtime's order.
    void RunStarts();
    void RunUpdates();
    void RunLateUpdates();
    void ApplyDestructions();
    // Unload: every object is destroyed, with its disable and destroy callbacks.
    void DestroyAll();

    void AddListener(ObjectListener& listener) { _listeners.push_back(&listener); }

private:
    friend class SceneObject;
    friend class Behaviour;

    void RegisterBehaviour(Behaviour& behaviour);
    void DeliverActivation(SceneObject& object);
    void DeliverDeactivation(SceneObject& object);
    void DeliverEnable(Behaviour& behaviour);
    void DeliverDisable(Behaviour& behaviour);
    void Doom(SceneObject& object);
    void Unlist(Behaviour& behaviour);
    void TearDown(SceneObject& object);
    void Detach(SceneObject& object, std::unique_ptr<SceneObject>& owned);
    std::vector<std::unique_ptr<SceneObject>>& SiblingsOf(SceneObject& object);
    bool CallbacksHeld() const { return !_awake || _holding; }
    void ForEachFrameList(auto action) {
        action(_unstarted);
        action(_updating);
        action(_lateUpdating);
    }

    int _index;
    SceneServices _services;
    std::vector<std::unique_ptr<SceneObject>> _roots;
    // In creation order, null once destroyed: the behaviours not started yet whose type has a
    // start, per-frame or late per-frame callback, and those whose type has each of the last two.
    std::vector<Behaviour*> _unstarted;
    std::vector<Behaviour*> _updating;
    std::vector<Behaviour*> _lateUpdating;
    std::vector<SceneObject*> _doomed;  // null once torn down with an ancestor
    std::vector<ObjectListener*> _listeners;
    bool _awake = false;
    bool _holding = false;
};

}  // namespace engine
