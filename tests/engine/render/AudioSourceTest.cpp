/*
 * Plays clips on an audio source in a simulated world and checks when it runs, when it stops and
 * what it reports. Playback time moves with the world's frames, so positions are checked after a
 * number of 1/60 s frames.
 */
#include "engine/render/AudioSource.h"

#include <gtest/gtest.h>

#include "engine/content/AudioClip.h"
#include "engine/scene/SceneObject.h"
#include "tests/engine/render/RenderHarness.h"

namespace engine {
namespace {

using testing_support::CapturedErrors;

class AudioSourceTest : public ::testing::Test {
protected:
    // Binds the reference to a component held by the scene, which works because world is declared
    // before source and so is built first.
    AudioSourceTest() : source(world.scene.CreateObject("Main Camera").Add<AudioSource>()) {}

    // The source is given the address of a clip. The clips are declared before world and so
    // outlive it.
    const AudioClip collect{"collect"};
    const AudioClip remove{"remove"};
    testing_support::RenderWorld world;
    AudioSource& source;
};

TEST_F(AudioSourceTest, PlayStartsTheClipFromItsStartAndPlayingAgainStartsItOver) {
    source.SetClip(&collect);
    EXPECT_FALSE(source.IsPlaying()) << "setting a clip plays nothing";
    source.Play();
    world.Frames(30);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(source.Time(), 0.5, 1e-6);

    source.Play();
    EXPECT_EQ(source.Time(), 0.0);
    // Counts starts, so playing over a running clip adds one.
    EXPECT_EQ(source.PlayCount(), 2);
    world.Frames(6);
    EXPECT_NEAR(source.Time(), 0.1, 1e-6);
}

TEST_F(AudioSourceTest, ADifferentClipStopsTheOneStillPlayingAndTheSameClipChangesNothing) {
    source.SetClip(&collect);
    source.Play();
    world.Frames(10);
    source.SetClip(&collect);
    EXPECT_TRUE(source.IsPlaying());

    source.SetClip(&remove);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.Time(), 0.0);
    source.Play();
    EXPECT_EQ(source.Clip(), &remove);
    EXPECT_EQ(source.Time(), 0.0);
}

TEST_F(AudioSourceTest, DisablingTheSourceOrDeactivatingItsObjectStopsIt) {
    source.SetClip(&collect);
    source.Play();
    source.SetEnabled(false);
    EXPECT_FALSE(source.IsPlaying());

    // Enabled again first, so that the second stop can only come from the object.
    source.SetEnabled(true);
    source.Play();
    source.Object().SetActive(false);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, PlayWithoutAClipOrWhileInactiveIsReportedAndPlaysNothing) {
    CapturedErrors errors;
    source.Play();
    source.SetClip(&collect);
    source.Object().SetActive(false);
    source.Play();

    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.PlayCount(), 0);
    // Asserted because the next line reads the first entry, which needs a list that is not empty.
    ASSERT_EQ(errors.Lines().size(), 2u);
    EXPECT_EQ(errors.Lines()[0], "misuse: AudioSource::Play on a source without a clip");
}

}  // namespace
}  // namespace engine
