/*
 * Checks when a particle effect starts, stops and counts its plays, by switching its scene object
 * on and off and by calling Play and Stop directly. The fixture puts each effect on an object that
 * is already inactive, so the first SetActive(true) in a test is the activation being measured.
 */
#include "engine/render/ParticleEffect.h"

#include <gtest/gtest.h>

#include "engine/scene/SceneObject.h"
#include "tests/engine/render/RenderHarness.h"

namespace engine {
namespace {

using testing_support::Author;

class ParticleEffectTest : public ::testing::Test {
protected:
    // An effect on an object that starts inactive, as the end effect does.
    ParticleEffect& MakeEffect(const char* fields) {
        SceneObject& object = world.scene.CreateObject("Effect");
        object.SetActive(false);
        auto& effect = object.Add<ParticleEffect>();
        // Fields are authored while the object is inactive, so the flag is in place before the
        // first activation.
        Author(effect, fields);
        return effect;
    }

    testing_support::RenderWorld world;
};

TEST_F(ParticleEffectTest, PlayOnActivationPlaysAtEveryActivation) {
    ParticleEffect& effect = MakeEffect(R"({"playOnActivation": true})");
    EXPECT_EQ(effect.PlayCount(), 0);
    effect.Object().SetActive(true);
    EXPECT_TRUE(effect.IsPlaying());
    EXPECT_EQ(effect.PlayCount(), 1);

    effect.Object().SetActive(false);
    EXPECT_FALSE(effect.IsPlaying());
    effect.Object().SetActive(true);
    EXPECT_EQ(effect.PlayCount(), 2);
}

TEST_F(ParticleEffectTest, WithoutTheFlagActivationPlaysNothing) {
    ParticleEffect& effect = MakeEffect("{}");
    effect.Object().SetActive(true);
    EXPECT_FALSE(effect.IsPlaying());
    EXPECT_EQ(effect.PlayCount(), 0);
}

TEST_F(ParticleEffectTest, PlayingAPlayingEffectRestartsIt) {
    ParticleEffect& effect = MakeEffect("{}");
    effect.Object().SetActive(true);
    effect.Play();
    // The count follows calls to Play, not finished plays: this call comes while the effect still
    // runs and takes it from 1 to 2.
    effect.Play();
    EXPECT_TRUE(effect.IsPlaying());
    EXPECT_EQ(effect.PlayCount(), 2);
    effect.Stop();
    EXPECT_FALSE(effect.IsPlaying());
}

}  // namespace
}  // namespace engine
