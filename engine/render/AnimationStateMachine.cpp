/*
 * Keeps each layer's place in its states and writes the transforms that the current state's tracks
 * drive. Play and creation only record a state, a time and a frame stamp; Advance later moves the
 * time on, hands over to a following state and poses the targets, so transforms are written on
 * that path alone. Progress entries run parallel to the layers and are grown on demand, so a const
 * reader that finds none falls back on the layer's first state. Bindings are made once, before the
 * first step, and each pose is computed from the rest values they captured.
 */
#include "engine/render/AnimationStateMachine.h"

#include <algorithm>
#include <cmath>

#include "engine/render/StateMachineScheduler.h"
#include "engine/render/detail/MisuseReport.h"
#include "engine/scene/Misuse.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Clock.h"

namespace engine {

namespace {

// CurrentState returns a reference, so its answer for no state must be a string that outlives the
// call.
const std::string noState;

}  // namespace

// The length test also turns down NaN, for which every comparison is false.
void AnimationStateMachine::State::Validate(const State& state, ContentCheck& check) {
    check.Require(state.name.empty() == false, "name", "a state needs a name");
    check.Require(state.length > 0.0f, "length", "a state lasts longer than 0 seconds");
    check.Require(!state.loop || state.next.empty(), "next",
                  "a looping state never ends, so it cannot hand over to another");
}

void AnimationStateMachine::Layer::Validate(const Layer& layer, ContentCheck& check) {
    for (std::size_t i = 0; i < layer.states.size(); ++i) {
        const State& state = layer.states[i];
        const std::string at = "states/" + std::to_string(i);
        // Find gives the first match, so only a repeat differs from its own index: with idle, run,
        // idle, entry 0 finds itself and passes, while entry 2 finds 0 and is reported.
        if (layer.Find(state.name) != static_cast<int>(i))
            check.Fail(at + "/name",
                       "repeated state " + Quote(state.name) + " in layer " + Quote(layer.name));
        // A state may name itself as next; Step then restarts it at each end.
        if (!state.next.empty() && layer.Find(state.next) < 0)
            check.Fail(at + "/next",
                       "no state " + Quote(state.next) + " in layer " + Quote(layer.name));
    }
}

// The first match wins, so in layers that skipped the content checks a repeated name is reachable
// only through its earliest state.
int AnimationStateMachine::Layer::Find(std::string_view state) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == state) return static_cast<int>(i);
    return -1;
}

// Any negative layer searches them all here, whereas Play takes only -1 as a search and reports
// other negative numbers.
bool AnimationStateMachine::HasState(std::string_view state, int layer) const {
    if (layer >= 0)
        return static_cast<std::size_t>(layer) < _layers.size() &&
               _layers[static_cast<std::size_t>(layer)].Find(state) >= 0;
    for (const Layer& each : _layers)
        if (each.Find(state) >= 0) return true;
    return false;
}

void AnimationStateMachine::Play(std::string_view state, int layer, float normalizedTime) {
    int layerIndex = -1;
    int stateIndex = -1;
    if (layer == -1) {
        // Both indices are set in the same pass, so on a match they belong together. Without one,
        // layerIndex is left at the last layer, but the stateIndex test below returns before it is
        // used.
        for (std::size_t i = 0; i < _layers.size() && stateIndex < 0; ++i) {
            stateIndex = _layers[i].Find(state);
            layerIndex = static_cast<int>(i);
        }
    } else if (CheckLayer(layer, "play a state on")) {
        layerIndex = layer;
        stateIndex = _layers[static_cast<std::size_t>(layer)].Find(state);
    } else {
        // CheckLayer has already reported the bad layer, so a second message is not needed.
        return;
    }
    if (stateIndex < 0) {
        std::string where = layer == -1 ? " on any layer" : " on layer " + std::to_string(layer);
        detail::ReportMisuse("the animation state machine on " + Quote(Object().Name()) +
                             " has no state " + Quote(state) + where);
        return;
    }
    // Negative infinity must get through, as it is NoStartTime. NaN or positive infinity would be
    // stored as the layer's seconds and no later step could bring them back to a finite time.
    if (std::isnan(normalizedTime) || normalizedTime == std::numeric_limits<float>::infinity()) {
        detail::ReportMisuse("the animation state machine on " + Quote(Object().Name()) +
                             " cannot play " + Quote(state) + " from normalised time " +
                             std::to_string(normalizedTime));
        return;
    }
    const bool noStartTime = normalizedTime == NoStartTime;
    // A layer with no progress yet gets a default entry, whose state is 0, so playing its first
    // state without a start time also ends here, leaving the frame stamp for OnCreate to set.
    if (noStartTime && ProgressOf(layerIndex).state == stateIndex) return;
    Start(layerIndex, stateIndex, noStartTime ? 0.0 : normalizedTime);
}

float AnimationStateMachine::NormalizedTime(int layer) const {
    if (!CheckLayer(layer, "read the normalised time of")) return 0.0f;
    const Progress* progress = FindProgress(layer);
    if (!progress) return 0.0f;
    return static_cast<float>(Normalized(*progress, _layers[static_cast<std::size_t>(layer)]));
}

const std::string& AnimationStateMachine::CurrentState(int layer) const {
    if (!CheckLayer(layer, "read the current state of")) return noState;
    const Progress* progress = FindProgress(layer);
    // Current takes a null progress as state 0, so a read before creation already names the first
    // state; a layer without states gives the empty string.
    const State* state = Current(_layers[static_cast<std::size_t>(layer)], progress);
    return state ? state->name : noState;
}

// Creation counts as the play of each layer's first state, unless a state was played before.
void AnimationStateMachine::OnCreate() {
    const std::uint64_t frame = GetScene().Time().Frame();
    for (std::size_t i = 0; i < _layers.size(); ++i) {
        Progress& progress = ProgressOf(static_cast<int>(i));
        // A play made before creation keeps its own stamp. The others get this frame's, which
        // makes Advance pose them in this frame without adding time.
        if (progress.playedFrame == Progress::NeverPlayed) progress.playedFrame = frame;
    }
}

void AnimationStateMachine::OnEnable() {
    GetScene().StateMachines().Add(*this);
}

// Progress, bindings and the bound flag are left alone, so enabling again resumes the old time and
// does not capture the rest poses anew.
void AnimationStateMachine::OnDisable() {
    GetScene().StateMachines().Remove(*this);
}

// Layers are handled in index order. Each pose sets a value instead of adding to the transform, so
// where two layers drive the same property of one target, the later layer's value stands.
void AnimationStateMachine::Advance(std::uint64_t frame, float seconds) {
    // Filled already unless the layers were authored after creation; then only this once.
    if (_progress.size() < _layers.size()) _progress.resize(_layers.size());
    // Must come before any Step or Pose, so that the rest values are read before this machine has
    // moved its targets.
    if (!_bound) Bind();
    for (std::size_t i = 0; i < _layers.size(); ++i) {
        const int layer = static_cast<int>(i);
        // A state played in this frame is not stepped but is still posed below, so its start pose
        // shows at once: played in frame 10, it is posed at its start time in 10 and first gains
        // time in 11.
        if (_progress[i].playedFrame != frame) Step(layer, seconds);
        const Progress& progress = _progress[i];
        // Looked up after Step, which may have handed the layer over to another state.
        const State* state = Current(_layers[i], &progress);
        if (!state || state->tracks.empty()) continue;
        const double normalized = Normalized(progress, _layers[i]);
        // At a normalised time of 2.25 a looping state poses at 0.25 and any other at 1. Floor
        // also wraps a negative start time: -0.25 becomes 0.75.
        Pose(layer, progress.state,
             state->loop ? normalized - std::floor(normalized) : std::min(normalized, 1.0));
    }
}

void AnimationStateMachine::Step(int layerIndex, float seconds) {
    Progress& progress = _progress[static_cast<std::size_t>(layerIndex)];
    progress.seconds += seconds;
    const Layer& layer = _layers[static_cast<std::size_t>(layerIndex)];
    const State* state = Current(layer, &progress);
    // Time past the end is not carried over, so there is at most one handover per advance: with a
    // length of 1 s, 0.9 s plus a 0.3 s frame reaches 1.2, and the next state begins at 0, not
    // 0.2.
    if (!state || state->loop || state->next.empty() || Normalized(progress, layer) < 1.0) return;
    const int next = layer.Find(state->next);
    // Reached with layers authored in code; the ended state then simply stays current.
    if (next < 0) return;
    // Its last pose, which a long frame would otherwise skip.
    Pose(layerIndex, progress.state, 1.0);
    // Changed only after the pose above, which picks its bindings by the outgoing index. Advance
    // then poses the new state at 0 in the same call.
    progress.state = next;
    progress.seconds = 0.0;
}

// Runs once, as the flag is never cleared: a track that fails is reported a single time and not
// tried again. The bindings point at tracks inside _layers, so those vectors must keep their
// elements in place from here on.
void AnimationStateMachine::Bind() {
    _bound = true;
    for (std::size_t l = 0; l < _layers.size(); ++l) {
        const std::vector<State>& states = _layers[l].states;
        for (std::size_t s = 0; s < states.size(); ++s) {
            for (const KeyFrameTrack& track : states[s].tracks) {
                SceneObject* target = track.Resolve(Object());
                const auto property = KeyFrameTrack::PropertyNamed(track.property);
                const auto curve = KeyFrameTrack::EaseNamed(track.ease);
                // Content never gets here with these; tracks written in code may.
                if (!target || !property || !curve) {
                    detail::ReportMisuse("the animation state machine on '" + Object().Name() +
                                         "' cannot pose '" + track.target + "' (" + track.property +
                                         ", " + track.ease + ")");
                    continue;
                }
                const engine::Transform& pose = target->Transform();
                // Nothing is posed while binding, so all tracks that share a target capture the
                // same rest pose.
                _bindings.push_back({static_cast<int>(l), static_cast<int>(s), &track, *property,
                                     *curve, Live<SceneObject>(*target), pose.LocalPosition(),
                                     pose.LocalRotation(), pose.LocalScale()});
            }
        }
    }
}

// Values are offsets from the rest pose, not from the current transform, so repeated advances do
// not accumulate: rest position (1, 0, 0) with a sample of (0, 2, 0) gives (1, 2, 0) every time.
void AnimationStateMachine::Pose(int layer, int state, double t) {
    for (const Binding& binding : _bindings) {
        if (binding.layer != layer || binding.state != state || !binding.target) continue;
        const Vec3 value = binding.track->Sample(static_cast<float>(t), binding.curve);
        engine::Transform& pose = binding.target->Transform();
        switch (binding.property) {
            case KeyFrameTrack::Property::Position:
                pose.SetLocalPosition(binding.restPosition + value);
                break;
            case KeyFrameTrack::Property::Rotation:
                // With the rest rotation on the left, the sampled turn is about the target's own
                // resting axes.
                pose.SetLocalRotation(binding.restRotation * FromEuler(value));
                break;
            case KeyFrameTrack::Property::Scale:
                // Scale multiplies, so a sample of 1 is the neutral value here, where position and
                // rotation have 0.
                pose.SetLocalScale(binding.restScale * value);
                break;
        }
    }
}

void AnimationStateMachine::Validate(const AnimationStateMachine& machine, ContentCheck& check) {
    for (std::size_t l = 0; l < machine._layers.size(); ++l) {
        const std::vector<State>& states = machine._layers[l].states;
        for (std::size_t s = 0; s < states.size(); ++s) {
            for (std::size_t t = 0; t < states[s].tracks.size(); ++t) {
                const KeyFrameTrack& track = states[s].tracks[t];
                if (track.Resolve(machine.Object())) continue;
                // The same starting object the track uses, its own if it names one, so that the
                // message tells where the search began.
                const SceneObject& root = track.object ? *track.object : machine.Object();
                check.Fail("layers/" + std::to_string(l) + "/states/" + std::to_string(s) +
                               "/tracks/" + std::to_string(t) + "/target",
                           "no object '" + track.target + "' below '" + root.Name() + "' to pose");
            }
        }
    }
}

// The operation completes the sentence "cannot ... layer N". With two layers, 0 and 1 pass; -1 and
// 2 are reported.
bool AnimationStateMachine::CheckLayer(int layer, const char* operation) const {
    if (layer >= 0 && static_cast<std::size_t>(layer) < _layers.size()) return true;
    detail::ReportMisuse("cannot " + std::string(operation) + " layer " + std::to_string(layer) +
                         " of the animation state machine on " + Quote(Object().Name()) +
                         ": it has " + std::to_string(_layers.size()) + " layers");
    return false;
}

// The caller must have checked the layer. Growing may move the entries, so a reference from here
// must not be held across a later growth of _progress.
AnimationStateMachine::Progress& AnimationStateMachine::ProgressOf(int layer) {
    if (_progress.size() < _layers.size()) _progress.resize(_layers.size());
    return _progress[static_cast<std::size_t>(layer)];
}

// Const readers cannot grow the list, so a missing entry is answered with null.
const AnimationStateMachine::Progress* AnimationStateMachine::FindProgress(int layer) const {
    const auto index = static_cast<std::size_t>(layer);
    return index < _progress.size() ? &_progress[index] : nullptr;
}

const AnimationStateMachine::State* AnimationStateMachine::Current(const Layer& layer,
                                                                   const Progress* progress) {
    const auto index = static_cast<std::size_t>(progress ? progress->state : 0);
    // An empty layer fails this test even for state 0, which is how it comes to have no current
    // state.
    return index < layer.states.size() ? &layer.states[index] : nullptr;
}

double AnimationStateMachine::Normalized(const Progress& progress, const Layer& layer) {
    const State* state = Current(layer, &progress);
    if (!state) return 0.0;
    const double length = state->length;
    // Written as a negation to catch NaN along with zero and negative lengths. It avoids the
    // division, and the answer 1 lets Step hand over.
    if (!(length > 0.0)) return 1.0;
    const double normalized = progress.seconds / length;
    // Summed frame durations land a hair off a whole number (60 frames of 1/60 s); the state
    // has ended at 1 within the frame loop's tolerance.
    const double whole = std::round(normalized);
    // Multiplying by the length compares in seconds, whatever the state's length: 1.9999999 s of 2
    // s is 0.00000005 short of 1, or 0.0000001 s, and becomes 1. Every whole number is treated so,
    // which makes a loop wrap to 0 instead of posing just short of its end.
    return std::abs(normalized - whole) * length < Deadline::Tolerance ? whole : normalized;
}

// Play has checked both indices. Progress is kept in seconds, so 0.5 of a 4 s state is stored as
// 2.
void AnimationStateMachine::Start(int layer, int state, double normalizedTime) {
    Progress& progress = ProgressOf(layer);
    const double length =
        _layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(state)].length;
    progress.state = state;
    progress.seconds = normalizedTime * length;
    // This stamp is what keeps an Advance in the same frame from adding time.
    progress.playedFrame = GetScene().Time().Frame();
}

}  // namespace engine
