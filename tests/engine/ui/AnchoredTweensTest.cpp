/*
 * Moves a RectTransform's anchored position with tweens and checks its path, its exact end and
 * what happens when the element is destroyed on the way. Each frame advances the clock, then the
 * animations that read it, then carries out the destructions requested so far. The last test
 * splits that sequence by hand to look between a destroy request and its execution.
 */
#include "engine/ui/AnchoredTweens.h"

#include <gtest/gtest.h>

#include "engine/motion/AnimationScheduler.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Clock.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

class AnchoredTweensTest : public ::testing::Test {
protected:
    AnchoredTweensTest() {
        scene.SetServices({.clock = &clock, .animations = &animations});
        scene.Awaken();
        rect.SetAnchoredPosition({10.0f, -20.0f});
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            clock.Advance(1.0f / 60.0f);
            animations.Advance();
            scene.ApplyDestructions();
        }
    }

    Clock clock;
    motion::AnimationScheduler animations{clock};
    Scene scene;
    RectTransform& rect = scene.CreateObject("Banner").Add<RectTransform>();
};

TEST_F(AnchoredTweensTest, TheAnchoredPositionGoesFromItsValueNowToTheTargetUnrounded) {
    motion::AnchoredMoveTo(rect, {40.0f, 10.0f}, 1.0f).SetEase(motion::Ease::Linear);
    EXPECT_EQ(rect.AnchoredPosition(), Vec2(10.0f, -20.0f)) << "it first moves in the next frame";
    Frames(1);
    // Both axes travel 30 units in 60 frames, so a linear frame adds 0.5: x goes from 10 to 10.5
    // and y from -20 to -19.5.
    EXPECT_NEAR(rect.AnchoredPosition().x, 10.5f, 1e-4f);
    EXPECT_NEAR(rect.AnchoredPosition().y, -19.5f, 1e-4f);
    Frames(1);
    EXPECT_NEAR(rect.AnchoredPosition().x, 11.0f, 1e-4f);

    motion::AnchoredMoveTo(rect, {12.5f, 0.25f}, 0.0f);
    EXPECT_EQ(rect.AnchoredPosition(), Vec2(12.5f, 0.25f)) << "duration 0 lands at once";
}

TEST_F(AnchoredTweensTest, ItEndsExactlyOnTheTargetByTheFrameRule) {
    motion::AnchoredMoveTo(rect, {33.3f, 0.7f}, 0.25f);
    // 0.25 s is 15 frames of 1/60 s, so after 14 the element is still on its way and the next one
    // lands it.
    Frames(14);
    EXPECT_NE(rect.AnchoredPosition(), Vec2(33.3f, 0.7f));
    Frames(1);
    EXPECT_EQ(rect.AnchoredPosition(), Vec2(33.3f, 0.7f));
}

TEST_F(AnchoredTweensTest, AnElementWhoseObjectIsDestroyedIsNeverTouchedAgain) {
    bool completed = false;
    motion::AnchoredMoveTo(rect, {70.0f, 40.0f}, 0.5f).OnComplete([&] { completed = true; });
    Frames(10);
    const Vec2 reached = rect.AnchoredPosition();
    scene.Destroy(rect.Object());
    clock.Advance(1.0f / 60.0f);
    animations.Advance();
    // The object is only marked for destruction here, so rect can still be read; after
    // ApplyDestructions it must not be used.
    EXPECT_EQ(rect.AnchoredPosition(), reached) << "absent from the request on";
    scene.ApplyDestructions();
    // The 0.5 s tween lasts 30 frames and 11 have passed, so these 30 carry it beyond its end.
    Frames(30);  // under the sanitizer, any write here would be a use after free
    EXPECT_TRUE(completed) << "its completion step still runs at its end";
}

}  // namespace
}  // namespace engine
