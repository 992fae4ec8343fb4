#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/math/Rotation.h"
#include "engine/render/KeyFrameTrack.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Live.h"
#include "engine/scene/Reflect.h"

namespace engine {

class StateMachineScheduler;

// Authored layers of named states; each state has a length in seconds, a looping flag, and the
// state that follows when it ends (empty: it stays, its normalised time growing past 1).
// The scene's state-machine scheduler advances every active one once a frame, after the
// per-frame callbacks; a state played in a frame first advances in the next one.
//
// Authored: "layers": [{"name", "states": [{"name", "length", "loop", "next", "tracks"}]}]. The
// first state of each layer is current from creation, which counts as a play of it. A looping
// state never ends, so it cannot name a next state; its normalised time keeps growing (its whole
// part counts the loops). A state ends when its normalised time reaches 1 (within 1e-6 s); the
// next one starts from 0 in that same advance.
//
// A state's optional "tracks" (see KeyFrameTrack) pose its object, the objects below it, or any
// object of its file named by id. Each advance, a layer's current state poses its targets at its
// normalised time: the fraction of a loop for a looping state, else held at 1 once it has ended;
// a state that hands over poses at 1 first. Only the advance writes transforms, and a state
// without tracks leaves its targets where the last one put them. A target that does not exist is
// a load error.
//
// Disabling the machine pauses it; enabled again, it goes on where it was.
class AnimationStateMachine : public Behaviour {
public:
    static constexpr float NoStartTime = -std::numeric_limits<float>::infinity();

    // With the defaults (layer -1: the first layer holding the state; no start time): a state
    // that is already current goes on; any other starts from 0. With a start time, the state
    // (re)starts from that normalised time even if it is current. A name no layer holds is a
    // reported misuse that does nothing.
    void Play(std::string_view state, int layer = -1, float normalizedTime = NoStartTime);
    // Time in the current state of `layer` / its length.
    float NormalizedTime(int layer) const;
    const std::string& CurrentState(int layer) const;
    // Whether `layer` holds a state of that name; with layer -1, whether any layer does.
    bool HasState(std::string_view state, int layer = -1) const;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct engine::Reflect;
    friend class StateMachineScheduler;

    struct State {
        std::string name;
        float length = 1.0f;  // seconds
        bool loop = false;
        std::string next;  // empty: stays current
        std::vector<KeyFrameTrack> tracks;

    private:
        friend struct engine::Reflect;
        static constexpr auto Fields() {
            return std::tuple{
                engine::Field("name", &State::name), engine::Field("length", &State::length),
                engine::Field("loop", &State::loop), engine::Field("next", &State::next),
                engine::Field("tracks", &State::tracks, {.optional = true})};
        }
        static void Validate(const State& state, ContentCheck& check);
    };

    struct Layer {
        std::string name;
        std::vector<State> states;

        int Find(std::string_view state) const;  // -1: none

    private:
        friend struct engine::Reflect;
        static constexpr auto Fields() {
            return std::tuple{engine::Field("name", &Layer::name),
                              engine::Field("states", &Layer::states, {.minCount = 1})};
        }
        static void Validate(const Layer& layer, ContentCheck& check);
    };

    // Where a layer is; not authored, so a clone starts afresh.
    struct Progress {
        static constexpr std::uint64_t NeverPlayed = std::numeric_limits<std::uint64_t>::max();

        int state = 0;
        double seconds = 0.0;  // in the current state
        std::uint64_t playedFrame = NeverPlayed;
    };

    // A track of one state, bound to its target and the target's rest pose.
    struct Binding {
        int layer;
        int state;
        const KeyFrameTrack* track;
        KeyFrameTrack::Property property;
        motion::Ease curve;
        Live<SceneObject> target;
        Vec3 restPosition;
        Quat restRotation;
        Vec3 restScale;
    };

    static constexpr auto Fields() {
        return std::tuple{
            engine::Field("layers", &AnimationStateMachine::_layers, {.minCount = 1})};
    }
    static void Validate(const AnimationStateMachine& machine, ContentCheck& check);

    // Called by the scheduler once a frame with the frame's number and scaled duration.
    void Advance(std::uint64_t frame, float seconds);
    bool CheckLayer(int layer, const char* operation) const;
    Progress& ProgressOf(int layer);
    const Progress* FindProgress(int layer) const;
    // Layers authored in code skip the content checks: a layer without states has none
    // current, and a state of no length has ended.
    static const State* Current(const Layer& layer, const Progress* progress);
    static double Normalized(const Progress& progress, const Layer& layer);
    void Start(int layer, int state, double normalizedTime);
    // Moves a layer on by `seconds`, handing over to the next state when one ends.
    void Step(int layer, float seconds);
    // Binds every track on the first advance, the rest poses as they stand then.
    void Bind();
    void Pose(int layer, int state, double t);

    std::vector<Layer> _layers;
    std::vector<Progress> _progress;  // by layer; filled at creation or first play
    std::vector<Binding> _bindings;
    bool _bound = false;
};

}  // namespace engine
