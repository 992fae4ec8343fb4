#pragma once

#include <cmath>
#include <cstdint>
#include <optional>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/math/Rotation.h"
#include "engine/motion/AnimationScheduler.h"
#include "engine/motion/Tweens.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Clock.h"

namespace engine::testing_support {

using motion::Animation;
using motion::AnimationScheduler;
using motion::Ease;

constexpr float Frame60 = 1.0f / 60.0f;

// A scene with an animation scheduler, stepped frame by frame as the runtime steps it, and one
// plain number to animate that counts its writes.
class MotionTest : public testing::Test {
protected:
    MotionTest() { scene.SetServices({.clock = &clock, .animations = &scheduler}); }

    // One frame as far as animations see it: time moves on, then the animation phase.
    void Frame(float seconds = Frame60) {
        clock.Advance(seconds);
        scheduler.Advance();
    }
    void Frames(int count, float seconds = Frame60) {
        for (int i = 0; i < count; ++i) Frame(seconds);
    }

    Animation AnimateValue(float end, float duration, Live<SceneObject> target = {}) {
        return FloatTo(
                   scheduler, [this] { return value; },
                   [this](float written) {
                       value = written;
                       ++writes;
                   },
                   end, duration, target)
            .SetEase(Ease::Linear);
    }

    // Records the frame a completion step runs in.
    auto RecordFrame(std::optional<std::uint64_t>& frame) {
        return [this, &frame] { frame = clock.Frame(); };
    }

    Clock clock;
    AnimationScheduler scheduler{clock};
    Scene scene;
    float value = 0.0f;
    int writes = 0;
};

// The same rotation, whichever sign its quaternion has.
inline bool SameRotation(Quat a, Quat b) {
    return std::abs(glm::dot(a, b)) > 1.0f - 1e-5f;
}

}  // namespace engine::testing_support
