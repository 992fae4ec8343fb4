/*
 * Checks StoredSettings through its public calls and a real folder on disk: values are set, saved,
 * and read back by a second instance opened on the same path. The fixture's Open() passes a
 * callback that collects warning lines, so a test can assert the values together with how many
 * warnings they cost. Open() uses `file` as it stands at the call, so a test that wants another
 * path assigns it first. The in-memory tests default-construct the settings with no path, and the
 * damage suite runs one body over a table of bad file contents.
 */
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/scene/Misuse.h"
#include "engine/storage/StoredSettings.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

// Binary mode keeps the bytes exact for comparison. A file that cannot be opened reads as an empty
// string, the same as an empty file.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& file, const std::string& text) {
    // The temporary stream closes at the end of this statement, so the text is written out before
    // a following Open() reads it. Existing content is replaced, and the parent folder must
    // already exist.
    std::ofstream(file, std::ios::binary) << text;
}

// A fresh folder per test, and a recorder of the warning lines.
class StoredSettingsTest : public testing::Test {
protected:
    StoredSettingsTest() {
        const auto* test = testing::UnitTest::GetInstance()->current_test_info();
        // The process id keeps parallel runs of the same test apart. A parameterised test's name
        // contains a slash, which adds a folder level here, so create_directories below has two
        // levels to build.
        folder = fs::temp_directory_path() / ("knitting-storage-" + std::string(test->name()) +
                                              "-" + std::to_string(::getpid()));
        // A run that was killed never reached the destructor, and process ids get reused, so an
        // old folder of this name may still hold a settings file.
        fs::remove_all(folder);
        fs::create_directories(folder);
        file = folder / "settings.json";
    }
    ~StoredSettingsTest() override { fs::remove_all(folder); }

    StoredSettings Open() {
        // Every instance opened through here reports to the same vector, during Open and Save
        // alike, so a count covers the whole test unless it clears the vector.
        return StoredSettings::Open(file,
                                    [this](const std::string& line) { warnings.push_back(line); });
    }
    std::vector<std::string> FolderEntries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        // Directory iteration has no specified order, so the names are sorted to allow an exact
        // comparison.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path folder;
    fs::path file;
    std::vector<std::string> warnings;
};

TEST_F(StoredSettingsTest, ValuesSurviveASaveAndAReopen) {
    {
        // The inner scope destroys this instance before the reopen, so the values checked below
        // can only come from the file.
        StoredSettings settings = Open();
        settings.SetInt("CurrentLevel", 2);
        settings.SetInt("Lowest", INT_MIN);
        settings.SetInt("Highest", INT_MAX);
        ASSERT_TRUE(settings.Save());
    }
    const StoredSettings reopened = Open();
    EXPECT_EQ(reopened.GetInt("CurrentLevel"), 2);
    EXPECT_EQ(reopened.GetInt("Lowest"), INT_MIN);
    EXPECT_EQ(reopened.GetInt("Highest"), INT_MAX);
    EXPECT_THAT(warnings, IsEmpty());
    // Nothing of the temporary file is left beside the settings.
    EXPECT_THAT(FolderEntries(), ElementsAre("settings.json"));
}

TEST_F(StoredSettingsTest, AnAbsentFileGivesDefaultsWithoutAWarning) {
    // Opening must not create the file either: only a save may, as the last check shows.
    const StoredSettings settings = Open();
    EXPECT_EQ(settings.GetInt("CurrentLevel"), 0);
    EXPECT_EQ(settings.GetInt("CurrentLevel", 7), 7);
    EXPECT_THAT(warnings, IsEmpty());
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(StoredSettingsTest, ASetValueIsReadAtOnceAndReachesTheFileOnlyOnSave) {
    WriteFile(file, R"({"CurrentLevel": 1})");
    StoredSettings settings = Open();
    settings.SetInt("CurrentLevel", 2);
    // The fallback 9 differs from both the file's 1 and the new 2, so a lost value cannot pass for
    // a stored one.
    EXPECT_EQ(settings.GetInt("CurrentLevel", 9), 2);
    // A second instance reads the disk while the first holds an unsaved 2, so it still sees 1.
    EXPECT_EQ(Open().GetInt("CurrentLevel"), 1);

    ASSERT_TRUE(settings.Save());
    EXPECT_EQ(Open().GetInt("CurrentLevel"), 2);
}

TEST_F(StoredSettingsTest, SaveKeepsKeysItWasNotToldAbout) {
    WriteFile(file, R"({"CurrentLevel": 1, "Other": 5})");
    StoredSettings settings = Open();
    // Only one of the two keys is set, so "Other" survives only if Save writes back what Open
    // loaded.
    settings.SetInt("CurrentLevel", 2);
    ASSERT_TRUE(settings.Save());
    EXPECT_EQ(Open().GetInt("Other"), 5);
}

TEST_F(StoredSettingsTest, SaveCreatesTheFolder) {
    // Neither "deeper" nor "still" exists, so Save has two folder levels to create.
    file = folder / "deeper" / "still" / "settings.json";
    StoredSettings settings = Open();
    settings.SetInt("CurrentLevel", 1);
    ASSERT_TRUE(settings.Save());
    EXPECT_EQ(Open().GetInt("CurrentLevel"), 1);
}

TEST_F(StoredSettingsTest, AFailedSaveWarnsOnceReturnsFalseAndKeepsTheValues) {
    // A regular file in the place of a folder makes the save fail for every user, root included,
    // which a read-only folder would not.
    WriteFile(folder / "blocker", "a regular file, not a folder");
    file = folder / "blocker" / "settings.json";
    StoredSettings settings = Open();
    int saves = 0;
    settings.OnSaved([&] { ++saves; });
    settings.SetInt("CurrentLevel", 2);

    EXPECT_FALSE(settings.Save());
    EXPECT_EQ(settings.GetInt("CurrentLevel"), 2);
    EXPECT_EQ(saves, 0);
    // The count also covers Open(), so opening on this unusable path must stay silent and the one
    // warning belongs to Save.
    ASSERT_THAT(warnings, SizeIs(1));
    EXPECT_THAT(warnings[0], HasSubstr(file.string()));
    EXPECT_THAT(warnings[0], testing::StartsWith("warning: "));
}

TEST_F(StoredSettingsTest, SaveObserversHearEachSuccessfulSave) {
    StoredSettings settings = Open();
    int saves = 0;
    settings.OnSaved([&] { ++saves; });
    // Nothing was set, yet both saves count: observers hear of successful saves, not of changed
    // values.
    settings.Save();
    settings.Save();
    EXPECT_EQ(saves, 2);
}

TEST(StoredSettingsInMemory, KeepsValuesAndSavesWithoutAFile) {
    StoredSettings settings;
    int saves = 0;
    settings.OnSaved([&] { ++saves; });
    settings.SetInt("CurrentLevel", 3);
    // With no path there is nothing to write, but Save still succeeds and tells its observers.
    EXPECT_TRUE(settings.Save());
    EXPECT_EQ(settings.GetInt("CurrentLevel"), 3);
    EXPECT_EQ(saves, 1);
}

TEST(StoredSettingsInMemory, RefusesAKeyTheFileCouldNotHold) {
    StoredSettings settings;
    // The bytes 0xff 0xfe are not valid UTF-8, which JSON text requires. The key is refused when
    // set, not later in Save, and afterwards reads as absent.
    EXPECT_THROW(settings.SetInt("\xff\xfe", 1), Misuse);
    EXPECT_EQ(settings.GetInt("\xff\xfe", 4), 4);
}

// One row of the damage table. `name` becomes the test's suffix, so it must be unique and made of
// letters, digits or underscores.
struct Damage {
    const char* name;
    std::string text;
    const char* problem;  // part of the one warning line
    int good;             // the value "Good" reads as (0: absent)
};

class StoredSettingsDamageTest : public StoredSettingsTest,
                                 public testing::WithParamInterface<Damage> {};

TEST_P(StoredSettingsDamageTest, ReadsAsAbsentWithOneWarningNamingTheFile) {
    const Damage& damage = GetParam();
    WriteFile(file, damage.text);
    const StoredSettings settings = Open();
    // The fallback -1 tells an absent "Bad" from one read as 0.
    EXPECT_EQ(settings.GetInt("Bad", -1), -1);
    // A bad value costs only its own key, so "Good" stays 7; a file refused as a whole loses
    // "Good" too, and it reads 0.
    EXPECT_EQ(settings.GetInt("Good"), damage.good);
    ASSERT_THAT(warnings, SizeIs(1));
    EXPECT_THAT(warnings[0], testing::StartsWith("warning: " + file.string() + ": "));
    EXPECT_THAT(warnings[0], HasSubstr(damage.problem));
    EXPECT_EQ(warnings[0].find('\n'), std::string::npos);
    // The bound includes the path, and must hold even for the row whose number has 100000 digits.
    EXPECT_LT(warnings[0].size(), 400u) << "a short line, whatever the file holds";
    // Reading never rewrites the file.
    EXPECT_EQ(ReadFile(file), damage.text);
}

// The integer rows sit one step outside the 32-bit range: 2147483648 is INT_MAX + 1 and
// -2147483649 is INT_MIN - 1. The TooLarge row pads with 2 << 20 = 2097152 characters, twice the
// 1048576-byte limit, so its valid "Good" is never used.
INSTANTIATE_TEST_SUITE_P(
    EachKind, StoredSettingsDamageTest,
    testing::Values(
        Damage{"Truncated", R"({"Good": 7, "Bad")", "not valid JSON (", 0},
        Damage{"Empty", "", "not valid JSON (", 0},
        Damage{"Text", "CurrentLevel=2", "not valid JSON (", 0},
        Damage{"Array", "[1, 2]", "not a JSON object (it holds array)", 0},
        Damage{"Number", "3", "not a JSON object (it holds number)", 0},
        Damage{"String", R"({"Good": 7, "Bad": "2"})", "\"Bad\" holds \"2\"", 7},
        Damage{"Fraction", R"({"Good": 7, "Bad": 1.5})", "\"Bad\" holds 1.5", 7},
        Damage{"AboveInt32", R"({"Good": 7, "Bad": 2147483648})", "\"Bad\" holds 2147483648", 7},
        Damage{"BelowInt32", R"({"Good": 7, "Bad": -2147483649})", "\"Bad\" holds -2147483649", 7},
        Damage{"Null", R"({"Good": 7, "Bad": null})", "\"Bad\" holds null", 7},
        Damage{"Bool", R"({"Good": 7, "Bad": true})", "\"Bad\" holds true", 7},
        Damage{"Object", R"({"Good": 7, "Bad": {"x": 1}})", "\"Bad\" holds {\"x\":1}", 7},
        Damage{"TwoBadKeys", R"({"Bad": [], "Good": 7, "Worse": "x"})",
               R"("Bad" holds [], "Worse" holds "x")", 7},
        // Numbers past a double and nesting past the stack abort no reader.
        Damage{"HugeExponent", R"({"CurrentLevel": 1e400})", "not valid JSON (number overflow", 0},
        Damage{"HugeInArray", "[1e400]", "not valid JSON (number overflow", 0},
        Damage{"HugeInteger", R"({"Bad": )" + std::string(100000, '9') + "}",
               "not valid JSON (number overflow", 0},
        Damage{"DeepNesting",
               R"({"x": )" + std::string(100000, '[') + std::string(100000, ']') + "}",
               "nested deeper than 32 levels", 0},
        Damage{"TooLarge", R"({"Good": 7, "Pad": ")" + std::string(2 << 20, 'x') + "\"}",
               "larger than 1048576 bytes", 0}),
    [](const testing::TestParamInfo<Damage>& info) { return info.param.name; });

TEST_F(StoredSettingsTest, TheFirstSaveOverADamagedFileKeepsACopyOfIt) {
    const std::string damaged = R"({"CurrentLevel": 1, "Bad": "x"})";
    WriteFile(file, damaged);
    StoredSettings settings = Open();
    // Open has already warned about "Bad"; clearing that leaves only Save's own warning to count.
    warnings.clear();

    settings.SetInt("CurrentLevel", 2);
    ASSERT_TRUE(settings.Save());
    EXPECT_EQ(ReadFile(fs::path(file.string() + ".damaged")), damaged);
    ASSERT_THAT(warnings, SizeIs(1));
    EXPECT_THAT(warnings[0], HasSubstr(file.string() + ".damaged"));
    EXPECT_EQ(Open().GetInt("CurrentLevel"), 2);

    // The next save replaces a sound file: nothing more is copied aside.
    warnings.clear();
    // The copy still holds the original damaged text after this save, so it was not overwritten
    // with the sound file.
    settings.SetInt("CurrentLevel", 0);
    ASSERT_TRUE(settings.Save());
    EXPECT_THAT(warnings, IsEmpty());
    EXPECT_EQ(ReadFile(fs::path(file.string() + ".damaged")), damaged);
}

TEST_F(StoredSettingsTest, ASoundFileIsNotCopiedAside) {
    WriteFile(file, R"({"CurrentLevel": 1})");
    StoredSettings settings = Open();
    ASSERT_TRUE(settings.Save());
    EXPECT_FALSE(fs::exists(file.string() + ".damaged"));
}

TEST_F(StoredSettingsTest, TheDefaultWarningIsOneLineOnStandardError) {
    WriteFile(file, "not json");
    // The capture must start before Open, because the warning is printed while the file is being
    // read.
    testing::internal::CaptureStderr();
    const StoredSettings settings = StoredSettings::Open(file);
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_THAT(printed, testing::StartsWith("warning: " + file.string() + ": not valid JSON"));
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1);
    EXPECT_EQ(settings.GetInt("CurrentLevel", 5), 5);
}

}  // namespace
}  // namespace engine
