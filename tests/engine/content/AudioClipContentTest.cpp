/*
 * Tests how content loading turns the clip ids of the settings asset into shared AudioClip
 * objects, and how it refuses bad ids. The fixture writes a small valid content folder, with
 * Speaker fields in the scene and a ChimeInstaller field in the settings asset both naming clips.
 * The tests load that folder and compare pointers, while the parameterised cases first overwrite
 * one file and then compare the whole error message.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "engine/content/AudioClip.h"
#include "engine/content/Content.h"
#include "engine/content/ContentError.h"
#include "engine/content/TypeRegistry.h"
#include "engine/di/Installer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace engine {
namespace {

// Holds a single clip and a list, so both shapes of clip reference are read from content; both
// fields may be missing or null.
class Speaker : public Behaviour {
public:
    const AudioClip* clip = nullptr;
    std::vector<const AudioClip*> clips;

private:
    friend struct engine::Reflect;
    static constexpr auto Fields() {
        return std::tuple{Field("_clip", &Speaker::clip, {.optional = true}),
                          Field("_clips", &Speaker::clips, {.optional = true})};
    }
};

// An asset record may name clips too; they are read before the installer.
class ChimeInstaller : public di::Installer {
public:
    // Empty because these tests stop at loading and install nothing.
    void InstallBindings(di::Container&) override {}
    const AudioClip* chime = nullptr;

private:
    friend struct engine::Reflect;
    // Not optional, so settings that use this installer must name a known clip.
    static constexpr auto Fields() { return std::tuple{Field("_chime", &ChimeInstaller::chime)}; }
};

// Each test gets its own folder of good files, removed again at the end.
class AudioClipContentTest : public ::testing::Test {
protected:
    AudioClipContentTest() {
        // mkdtemp replaces the six X characters in place, so it needs a writable string, and the
        // final name is known only after the call.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "knitting-clips-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
        _folder = pattern;
        Write("content.json", R"({"scenes": ["scenes/game.json"], "settings": "settings.json"})");
        // The list order is chime, then snip; the camera below names them the other way round, so
        // a test can tell the two orders apart.
        Write("settings.json", R"({"clips": ["finish-chime", "yarn-snip"],
                                   "installer": {"type": "ChimeInstaller", "_chime": "yarn-snip"}})");
        Write("scenes/game.json", R"({"assetInstallers": ["settings"], "objects": [
            {"id": "camera", "behaviours": [{"type": "Speaker", "_clip": "finish-chime",
                                             "_clips": ["yarn-snip", "finish-chime"]}]},
            {"id": "quiet", "behaviours": [{"type": "Speaker", "_clip": null}]}]})");
        types.AddBehaviour<Speaker>("Speaker");
        types.AddAssetInstaller<ChimeInstaller>("ChimeInstaller");
    }
    ~AudioClipContentTest() override {
        // The overload with an error code keeps a failed removal from throwing out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(_folder, ignored);
    }

    void Write(const std::string& file, const std::string& text) const {
        std::filesystem::create_directories((_folder / file).parent_path());
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // later Load().
        std::ofstream(_folder / file) << text;
    }
    Content Load() const { return Content::Load(_folder, types); }
    // Catches ContentError alone; another exception passes through and fails the test. A load that
    // succeeds gives an empty text, which cannot match an expected message, as that starts with
    // the file path.
    std::string LoadError() const {
        try {
            Load();
        } catch (const ContentError& error) {
            return error.what();
        }
        return "";
    }
    std::string Shown(const std::string& file) const { return (_folder / file).string(); }

    TypeRegistry types;

private:
    std::filesystem::path _folder;
};

// The reference points into the content's first scene prototype, so the content must outlive it. A
// missing object or behaviour throws, which ends the test instead of dereferencing null.
const Speaker& SpeakerOn(const Content& content, std::string_view id) {
    const SceneObject* object = content.ScenePrototype(0).Find(id);
    if (!object || !object->Get<Speaker>())
        throw std::runtime_error("no speaker on " + std::string(id));
    return *object->Get<Speaker>();
}

TEST_F(AudioClipContentTest, ClipFieldsNameTheSettingsAssetsClipsByIdAndShareThem) {
    const Content content = Load();
    const AudioClip* chime = content.FindClip("finish-chime");
    const AudioClip* snip = content.FindClip("yarn-snip");
    ASSERT_NE(chime, nullptr);
    ASSERT_NE(snip, nullptr);
    EXPECT_EQ(chime->id, "finish-chime");
    // "finish" is the start of a known id, so this shows that the lookup compares whole ids.
    EXPECT_EQ(content.FindClip("finish"), nullptr);

    const Speaker& camera = SpeakerOn(content, "camera");
    // Comparing addresses, not ids, proves that the field shares the content's clip and holds no
    // copy.
    EXPECT_EQ(camera.clip, chime);
    EXPECT_EQ(camera.clips, (std::vector<const AudioClip*>{snip, chime}));
    EXPECT_EQ(SpeakerOn(content, "quiet").clip, nullptr) << "an optional clip may be null";
}

// Loaded behaviours hold plain pointers to clips, which would dangle if moving the content
// relocated the clips.
TEST_F(AudioClipContentTest, AClipKeepsItsAddressWhenTheContentMoves) {
    Content content = Load();
    const AudioClip* chime = content.FindClip("finish-chime");
    const Content moved = std::move(content);
    EXPECT_EQ(moved.FindClip("finish-chime"), chime);
}

struct BadClips {
    const char* name;
    const char* file;
    const char* text;
    const char* error;  // after the file name
};

class AudioClipContentErrorTest : public AudioClipContentTest,
                                  public ::testing::WithParamInterface<BadClips> {};

TEST_P(AudioClipContentErrorTest, ABrokenClipListOrReferenceStopsLoadingWithOneLine) {
    const BadClips& bad = GetParam();
    // Replaces one good file; the others stay valid, so the message can be traced to this text.
    Write(bad.file, bad.text);
    EXPECT_EQ(LoadError(), Shown(bad.file) + ": " + bad.error);
}

constexpr const char* settings = "settings.json";
constexpr const char* game = "scenes/game.json";

// Several settings rows leave out the installer although the scene still asks for the settings
// asset; they expect the clip error all the same, so the clip list is checked before the scene's
// request. The path in a message is a JSON pointer with indices from 0: the second "snip" is
// reported at /clips/1.
INSTANTIATE_TEST_SUITE_P(
    Cases, AudioClipContentErrorTest,
    ::testing::Values(
        BadClips{"NotAList", settings, R"({"clips": "finish-chime"})",
                 "/clips: expected an array, found \"finish-chime\""},
        BadClips{"NotAnId", settings, R"({"clips": [3]})", "/clips/0: expected a clip id, found 3"},
        BadClips{"EmptyId", settings, R"({"clips": [""]})", "/clips/0: a clip id cannot be empty"},
        BadClips{"RepeatedId", settings, R"({"clips": ["snip", "snip"]})",
                 "/clips/1: repeated clip id 'snip'"},
        BadClips{
            "UnknownClipInAnAsset", settings,
            R"({"clips": ["snip"], "installer": {"type": "ChimeInstaller", "_chime": "chime"}})",
            "/installer/_chime: no clip with id 'chime'"},
        BadClips{"UnknownClipInAScene", game,
                 R"({"assetInstallers": ["settings"], "objects": [
                     {"id": "a", "behaviours": [{"type": "Speaker", "_clips": ["yarn-snap"]}]}]})",
                 "/objects/0/behaviours/0/_clips/0: no clip with id 'yarn-snap'"}),
    [](const ::testing::TestParamInfo<BadClips>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
