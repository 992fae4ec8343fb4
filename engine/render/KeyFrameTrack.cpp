/*
 * Checks authored key frame tracks, finds the scene object a track poses and computes its value at
 * a given time. Property and ease names are looked up in two constant tables, which also supply
 * the lists in the error messages. Sampling relies on validation: strictly rising key times keep
 * the division by the gap between two keys away from zero.
 */
#include "engine/render/KeyFrameTrack.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/scene/SceneObject.h"

namespace engine {

namespace {

using motion::Ease;

constexpr std::pair<std::string_view, Ease> curves[] = {
    {"linear", Ease::Linear},
    {"inSine", Ease::InSine},
    {"outSine", Ease::OutSine},
    {"inOutSine", Ease::InOutSine},
    {"inQuad", Ease::InQuad},
    {"outQuad", Ease::OutQuad},
    {"inOutQuad", Ease::InOutQuad},
    {"inCubic", Ease::InCubic},
    {"outCubic", Ease::OutCubic},
    {"inOutCubic", Ease::InOutCubic},
    {"inQuart", Ease::InQuart},
    {"outQuart", Ease::OutQuart},
    {"inOutQuart", Ease::InOutQuart},
    {"inQuint", Ease::InQuint},
    {"outQuint", Ease::OutQuint},
    {"inOutQuint", Ease::InOutQuint},
    {"inExpo", Ease::InExpo},
    {"outExpo", Ease::OutExpo},
    {"inOutExpo", Ease::InOutExpo},
    {"inCirc", Ease::InCirc},
    {"outCirc", Ease::OutCirc},
    {"inOutCirc", Ease::InOutCirc},
    {"inElastic", Ease::InElastic},
    {"outElastic", Ease::OutElastic},
    {"inOutElastic", Ease::InOutElastic},
    {"inBack", Ease::InBack},
    {"outBack", Ease::OutBack},
    {"inOutBack", Ease::InOutBack},
    {"inBounce", Ease::InBounce},
    {"outBounce", Ease::OutBounce},
    {"inOutBounce", Ease::InOutBounce},
};

constexpr std::pair<std::string_view, KeyFrameTrack::Property> properties[] = {
    {"position", KeyFrameTrack::Property::Position},
    {"rotation", KeyFrameTrack::Property::Rotation},
    {"scale", KeyFrameTrack::Property::Scale},
};

template <class Value, std::size_t N>
std::optional<Value> Named(const std::pair<std::string_view, Value> (&table)[N],
                           std::string_view name) {
    for (const auto& [each, value] : table)
        if (each == name) return value;
    return std::nullopt;
}

template <class Value, std::size_t N>
std::string Names(const std::pair<std::string_view, Value> (&table)[N]) {
    std::string names;
    for (const auto& [each, value] : table) {
        if (!names.empty()) names += ", ";
        names += each;
    }
    return names;
}

// Searches depth first, testing each child before its descendants; the starting object itself is
// never tested.
SceneObject* FindById(SceneObject& object, std::string_view id) {
    for (int i = 0; i < object.ChildCount(); ++i) {
        SceneObject& child = *object.Child(i);
        if (child.Id() == id) return &child;
        if (SceneObject* found = FindById(child, id)) return found;
    }
    return nullptr;
}

// Takes one path segment per turn: "Pivot/Arm" looks for a direct child Pivot, then for Arm
// directly below it. The first child with a matching name wins and there is no backtracking, so a
// second Pivot is never tried.
SceneObject* FindByPath(SceneObject& object, std::string_view path) {
    SceneObject* at = &object;
    while (at) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        SceneObject* next = nullptr;
        for (int i = 0; i < at->ChildCount() && !next; ++i)
            if (at->Child(i)->Name() == name) next = at->Child(i);
        if (slash == std::string_view::npos) return next;
        at = next;
        path.remove_prefix(slash + 1);
    }
    return nullptr;
}

}  // namespace

SceneObject* KeyFrameTrack::FindTarget(SceneObject& root, std::string_view target) {
    if (target.empty()) return &root;
    // A path match wins over an id, so a direct child whose name equals another object's id hides
    // that object.
    if (SceneObject* found = FindByPath(root, target)) return found;
    return FindById(root, target);
}

SceneObject* KeyFrameTrack::Resolve(SceneObject& owner) const {
    // Raw separates a track without a reference, which falls back to the owner, from one whose
    // object is gone, where Get gives null and nothing is posed.
    SceneObject* root = object.Raw() ? object.Get() : &owner;
    return root ? FindTarget(*root, target) : nullptr;
}

std::optional<KeyFrameTrack::Property> KeyFrameTrack::PropertyNamed(std::string_view name) {
    return Named(properties, name);
}

std::optional<Ease> KeyFrameTrack::EaseNamed(std::string_view name) {
    return Named(curves, name);
}

void KeyFrameTrack::Key::Validate(const Key& key, ContentCheck& check) {
    // NaN fails both comparisons, so it is refused too.
    check.Require(key.time >= 0.0f && key.time <= 1.0f, "time",
                  "a key's time is a normalised time, from 0 to 1");
    check.Require(
        std::isfinite(key.value.x) && std::isfinite(key.value.y) && std::isfinite(key.value.z),
        "value", "a key's value is three finite numbers");
}

void KeyFrameTrack::Validate(const KeyFrameTrack& track, ContentCheck& check) {
    check.Require(
        PropertyNamed(track.property).has_value(), "property",
        "unknown property '" + track.property + "'; the properties are " + Names(properties));
    check.Require(EaseNamed(track.ease).has_value(), "ease",
                  "unknown ease '" + track.ease + "'; the eases are " + Names(curves));
    // Equal times are refused as well; the error path names the later key of the pair.
    for (std::size_t i = 1; i < track.keys.size(); ++i)
        check.Require(track.keys[i].time > track.keys[i - 1].time,
                      "keys/" + std::to_string(i) + "/time",
                      "keys are in order: each comes later than the one before");
}

Vec3 KeyFrameTrack::Sample(float t, Ease curve) const {
    if (keys.empty()) return Vec3(0.0f);
    // The comparison is strict, so a t exactly on a key starts the segment that leaves that key.
    const auto after =
        std::find_if(keys.begin(), keys.end(), [t](const Key& key) { return key.time > t; });
    // Besides holding the first value, this keeps the step back to the previous key inside the
    // vector.
    if (after == keys.begin()) return keys.front().value;
    if (after == keys.end()) return keys.back().value;
    const Key& from = *(after - 1);
    // With keys at 0.2 and 0.6, t = 0.3 gives a share of 0.25.
    const float share = (t - from.time) / (after->time - from.time);
    const float eased = motion::Evaluate(curve, share, motion::EaseSettings{});
    // The eased share is not clamped: the back and elastic curves leave 0 to 1, and the value then
    // overshoots the keys.
    return from.value + (after->value - from.value) * eased;
}

}  // namespace engine
