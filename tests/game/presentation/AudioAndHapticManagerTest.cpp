/*
 * Checks that fired sound and vibration signals reach the main camera's audio source and the
 * vibration service, and that a sound which cannot be played is ignored. SoundScene binds the
 * manager and the objects it works with, and Play and Vibrate wrap a record in its contract signal
 * and fire it on the bus. Tests call Start first and read the source or the service directly after
 * firing. Settings and cameras that a case needs to differ are changed before Start.
 */
#include "game/presentation/AudioAndHapticManager.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "engine/content/AudioClip.h"
#include "engine/events/EventBus.h"
#include "engine/render/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/vibration/VibrationService.h"
#include "game/state/SignalContracts.h"
#include "tests/game/gameplay/GameplayHarness.h"

namespace knitting {
namespace {

using testing::Author;
using testing::GameplayHarness;
using Sound = AudioAndHapticManager::AudioType;

// Records that would implement the two contracts, as a later game would write them.
struct SignalPlaySound : ISignalPlaySound {
    explicit SignalPlaySound(Sound audioType) : _audioType(audioType) {}
    AudioAndHapticManager::AudioType AudioType() const override { return _audioType; }

private:
    Sound _audioType;
};

struct SignalPlayHaptic : ISignalPlayHaptic {
    explicit SignalPlayHaptic(engine::HapticType hapticType) : _hapticType(hapticType) {}
    engine::HapticType HapticType() const override { return _hapticType; }

private:
    engine::HapticType _hapticType;
};

// The player bound by its life-cycle operations in a scene whose main camera carries the audio
// source, on a bus that declares both contracts (the game's declares neither).
struct SoundScene {
    SoundScene() {
        Author(game.Add<engine::Camera>(camera), "main", true);
        // The first clip answers to COLLECT and the second to REMOVE, so their order here matters.
        settings.AudioClips = {&collect, &remove};
        // Both contracts are declared before the container is started, so they are known by the
        // time the manager runs and the tests fire.
        game.Bus().Declare<ContractSignal<ISignalPlayHaptic>>();
        game.Bus().Declare<ContractSignal<ISignalPlaySound>>();
        game.container.BindInstance(settings);
        game.container.BindInstance(vibration);
        game.container.BindLifecycle<AudioAndHapticManager>();
    }

    void Play(Sound sound) {
        // The record is a local that ends with this call, and the tests read the source straight
        // afterwards, so the signal has to be handled inside Fire.
        const SignalPlaySound signal(sound);
        game.Bus().Fire(ContractSignal<ISignalPlaySound>(signal));
    }
    void Vibrate(engine::HapticType pattern) {
        const SignalPlayHaptic signal(pattern);
        game.Bus().Fire(ContractSignal<ISignalPlayHaptic>(signal));
    }

    // The clips come before the game because members are destroyed in reverse order: the audio
    // source that points at them goes first.
    const engine::AudioClip collect{"collect"};
    const engine::AudioClip remove{"remove"};
    GameplayHarness game;
    // Initialised from the game, so it has to be declared after it, and the source below after the
    // camera.
    engine::SceneObject& camera = game.Object("Main Camera", nullptr, {0.0f, 1.2f, 6.0f});
    engine::AudioSource& source = game.Add<engine::AudioSource>(camera);
    AudioAndHapticManager::Settings settings;
    engine::VibrationService vibration;
};

TEST(AudioAndHapticManagerTest, EachSoundKindPlaysItsClipOnTheMainCamerasSource) {
    SoundScene s;
    s.game.Start();
    s.Play(Sound::COLLECT);
    EXPECT_EQ(s.source.Clip(), &s.collect);
    EXPECT_TRUE(s.source.IsPlaying());
    s.Play(Sound::REMOVE);
    EXPECT_EQ(s.source.Clip(), &s.remove);
}

TEST(AudioAndHapticManagerTest, ASoundWhileAnotherStillPlaysStopsItAndStartsFromItsOwnStart) {
    SoundScene s;
    s.game.Start();
    s.Play(Sound::COLLECT);
    // Lets the first sound run for a while. The assertion below makes sure its time has really
    // moved, since otherwise the later check for 0.0 would prove nothing.
    s.game.Frames(12);
    ASSERT_GT(s.source.Time(), 0.0);

    s.Play(Sound::REMOVE);
    EXPECT_EQ(s.source.Clip(), &s.remove);
    EXPECT_TRUE(s.source.IsPlaying());
    EXPECT_EQ(s.source.Time(), 0.0);
    // The clip alone would also match if it were swapped without a new start, so the count has to
    // show one start for each signal.
    EXPECT_EQ(s.source.PlayCount(), 2);
}

TEST(AudioAndHapticManagerTest, AVibrationPassesItsPatternOnUnchangedAndLeavesTheSoundAlone) {
    SoundScene s;
    s.game.Start();
    // A sound is set going first, so that the checks at the end can show that neither vibration
    // changed the clip or started the source again.
    s.Play(Sound::COLLECT);
    s.Vibrate(engine::HapticType::Warning);
    s.Vibrate(engine::HapticType::Selection);

    ASSERT_EQ(s.vibration.Played().size(), 2u);
    EXPECT_EQ(s.vibration.Played()[0].pattern, engine::HapticType::Warning);
    EXPECT_EQ(s.vibration.Played()[1].pattern, engine::HapticType::Selection);
    for (const engine::VibrationService::Request& request : s.vibration.Played()) {
        // The pattern is to arrive with plain options: no fallback, no controller rumble,
        // controller -1 and no host.
        EXPECT_FALSE(request.options.fallBackToPlainVibration);
        EXPECT_FALSE(request.options.rumbleControllers);
        EXPECT_EQ(request.options.controllerId, -1);
        EXPECT_FALSE(request.options.host);
    }
    EXPECT_EQ(s.source.Clip(), &s.collect);
    EXPECT_EQ(s.source.PlayCount(), 1);
}

struct Unplayable {
    const char* name;
    Sound sound;
    // Applied to a fresh scene before Start, so the manager never sees the intact setup.
    std::function<void(SoundScene&)> arrange;
};

TEST(AudioAndHapticManagerTest, ASoundItCannotPlayDoesNothing) {
    // Makes kinds that have no enumerator. The two integer limits in the table would upset an
    // index worked out by adding or subtracting before its range is checked.
    const auto kind = [](std::int64_t value) { return static_cast<Sound>(value); };
    const auto nothing = [](SoundScene&) {};
    const std::vector<Unplayable> rows{
        {"NONE", Sound::NONE, nothing},
        {"a kind past the clips", kind(3), nothing},
        {"the least integer", kind(std::numeric_limits<std::int32_t>::min()), nothing},
        {"the greatest integer", kind(std::numeric_limits<std::int32_t>::max()), nothing},
        {"a kind whose clip entry is empty", Sound::REMOVE,
         [](SoundScene& s) {
             // The list keeps its length of two, so the index is in range and only the entry
             // itself is null.
             s.settings.AudioClips = {&s.collect, nullptr};
         }},
        {"no main camera", Sound::COLLECT, [](SoundScene& s) { s.camera.SetActive(false); }},
        {"a main camera without an audio source", Sound::COLLECT,
         [](SoundScene& s) {
             // The main role passes to a camera with no source. The first camera stays active with
             // its source, so playing on just any camera would raise the count checked below.
             Author(*s.camera.Get<engine::Camera>(), "main", false);
             engine::SceneObject& bare = s.game.Object("Bare Camera");
             Author(s.game.Add<engine::Camera>(bare), "main", true);
         }},
    };
    for (const Unplayable& row : rows) {
        SCOPED_TRACE(row.name);
        SoundScene s;
        row.arrange(s);
        s.game.Start();
        EXPECT_NO_THROW(s.Play(row.sound));
        // The source's count starts at zero in each new scene, so a single start, even of a wrong
        // clip, is caught.
        EXPECT_EQ(s.source.PlayCount(), 0);
    }
}

}  // namespace
}  // namespace knitting
