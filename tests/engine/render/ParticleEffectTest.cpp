/*
 * Checks when a particle effect plays, how long it plays and where its particles are. The fixture
 * puts an effect on an inactive object in a render world; tests then activate the object, call
 * Play and Stop or step frames, and read IsPlaying and PlayCount. Particle positions are asked for
 * directly by elapsed time, without playing the effect or stepping the world.
 */
#include "engine/render/ParticleEffect.h"

#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/content/ContentError.h"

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
        // Switched off before the effect is added and authored, so the first activation comes
        // after the fields are read and the play count starts at 0.
        object.SetActive(false);
        auto& effect = object.Add<ParticleEffect>();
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

    // Deactivation ends the play, and the next activation counts as a new one.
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
    // No Stop comes in between: the second call is counted as well instead of being ignored while
    // the effect plays.
    effect.Play();
    EXPECT_TRUE(effect.IsPlaying());
    EXPECT_EQ(effect.PlayCount(), 2);
    effect.Stop();
    EXPECT_FALSE(effect.IsPlaying());
}

TEST_F(ParticleEffectTest, ItPlaysForItsDurationOfGameTime) {
    ParticleEffect& effect = MakeEffect(R"({"duration": 0.5, "lifetime": 0.25})");
    effect.Object().SetActive(true);
    effect.Play();
    // 29 frames of 1/60 s are about 0.483 s, still inside the duration of 0.5; the 30th frame
    // reaches it.
    world.Frames(29);
    EXPECT_TRUE(effect.IsPlaying());
    world.Frames(1);
    EXPECT_FALSE(effect.IsPlaying());
    effect.Play();
    EXPECT_TRUE(effect.IsPlaying()) << "playing again starts it over";
}

// Where the particles are follows from the time since the start alone.
TEST_F(ParticleEffectTest, ParticlesAreAFunctionOfTheTimeSinceTheStart) {
    ParticleEffect& effect =
        MakeEffect(R"({"count": 8, "duration": 1.0, "lifetime": 0.5, "speed": 2})");
    // Room for all 8 particles, so the buffer size never limits the counts in the table.
    std::vector<ParticleEffect::Particle> first(8), again(8);
    struct Case {
        double elapsed;
        int live;
    };
    // Spawned one every 1/16 s over the first half second, each living half a second.
    for (const Case c : {Case{0.0, 1}, Case{0.2, 4}, Case{0.49, 8}, Case{0.8, 3}, Case{1.0, 0}}) {
        SCOPED_TRACE(c.elapsed);
        // Asserted because the loop below reads that many entries, and a smaller result would
        // leave it looking at ones not written.
        ASSERT_EQ(effect.ParticlesAt(c.elapsed, first), c.live);
        ASSERT_EQ(effect.ParticlesAt(c.elapsed, again), c.live);
        for (int i = 0; i < c.live; ++i) {
            EXPECT_EQ(first[i].position, again[i].position);
            EXPECT_GT(first[i].color.a, 0.0f);
            // At speed 2 a life of 0.5 s covers 1 unit, so the bound leaves some slack.
            EXPECT_LT(glm::length(first[i].position), 2.0f);
        }
    }
    // All 8 particles are live at 0.49 s, so the result of 2 comes from the buffer alone.
    std::vector<ParticleEffect::Particle> room(2);
    EXPECT_EQ(effect.ParticlesAt(0.49, room), 2) << "never more than there is room for";
}

TEST_F(ParticleEffectTest, BadAuthoredValuesAreLoadErrors) {
    // One bad field per text. Duration and size must be above 0, so 0 itself is refused.
    for (const char* fields : {R"({"count": -1})", R"({"duration": 0})", R"({"lifetime": -1})",
                               R"({"speed": -2})", R"({"size": 0})"}) {
        ParticleEffect effect;
        EXPECT_THROW(Author(effect, fields), ContentError) << fields;
    }
}

}  // namespace
}  // namespace engine
