#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/motion/Ease.h"
#include "engine/scene/Live.h"
#include "engine/scene/Reflect.h"

namespace engine {

class SceneObject;

// Key frames of one part of one transform, over a state's normalised time.
//
// Authored: {"target": "Pivot/Arm", "property": "rotation", "ease": "inOutSine",
//            "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 360, 0]}]}
// The target is a path of child names below the state machine's object, or the id of an object
// below it; empty (or absent), the object itself. With "object", the id of any object of the
// same file, the target is found below that object instead: a reference like any other, so a
// clone of a subtree that holds it poses the copy, and one that does not poses the original.
// Values are offsets from the target's pose when the machine first advanced, so a layout change
// of the scene never fights the key frames: a position is added, a rotation (Euler degrees, so a
// key may turn more than half a turn) turns the target about its own axes, a scale multiplies.
// Times lie in 0..1 and rise from key to key; before the first key and after the last the value
// holds. Between two keys the value follows the ease ("linear" when absent), restarted at each
// key.
struct KeyFrameTrack {
    enum class Property { Position, Rotation, Scale };

    struct Key {
        float time = 0.0f;
        Vec3 value{0.0f};

    private:
        friend struct engine::Reflect;
        static constexpr auto Fields() {
            return std::tuple{engine::Field("time", &Key::time),
                              engine::Field("value", &Key::value)};
        }
        static void Validate(const Key& key, ContentCheck& check);
    };

    Live<SceneObject> object;  // absent: the state machine's own
    std::string target;
    std::string property;
    std::string ease = "linear";
    std::vector<Key> keys;

    // Null when `root` has no such target.
    static SceneObject* FindTarget(SceneObject& root, std::string_view target);
    // The object this track poses for a state machine on `owner`; null when there is none or it
    // has been destroyed.
    SceneObject* Resolve(SceneObject& owner) const;
    // Empty when the name is none of "position", "rotation", "scale".
    static std::optional<Property> PropertyNamed(std::string_view name);
    // Empty when the name is none of the curves.
    static std::optional<motion::Ease> EaseNamed(std::string_view name);

    // The value at normalised time `t` of a state, eased by `curve`.
    Vec3 Sample(float t, motion::Ease curve) const;

private:
    friend struct engine::Reflect;
    static constexpr auto Fields() {
        return std::tuple{engine::Field("object", &KeyFrameTrack::object, {.optional = true}),
                          engine::Field("target", &KeyFrameTrack::target, {.optional = true}),
                          engine::Field("property", &KeyFrameTrack::property),
                          engine::Field("ease", &KeyFrameTrack::ease, {.optional = true}),
                          engine::Field("keys", &KeyFrameTrack::keys, {.minCount = 1})};
    }
    static void Validate(const KeyFrameTrack& track, ContentCheck& check);
};

}  // namespace engine
