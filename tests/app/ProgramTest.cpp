// The built program on bad content, options and scripts: one line and status 2, never a crash or
// a hang.

#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/EditedContent.h"

namespace knitting {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// A file that cannot be opened reads as an empty string.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// In single quotes for the shell, which passes every other byte (a newline too) as it is.
std::string ShellWord(const std::string& word) {
    std::string quoted = "'";
    // Nothing can be escaped inside single quotes, so a quote in the word closes the quoting, adds
    // an escaped quote and opens it again: it's becomes 'it'\''s'.
    for (const char c : word) quoted += c == '\'' ? std::string(R"('\'')") : std::string(1, c);
    return quoted + "'";
}

// A copy of the shipped content in a fresh folder, for one case to change, and the program run
// on it.
class Program {
public:
    Program() {
        // mkdtemp writes the unique name over the X's in place, so it needs a string it may
        // change.
        std::string pattern = (fs::temp_directory_path() / "knitting-program-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
        _folder = pattern;
        // Without the recursive option the copy would leave out subfolders such as scenes.
        fs::copy(KNITTING_CONTENT_DIR, Content(), fs::copy_options::recursive);
    }
    ~Program() {
        // The overload with an error code does not throw on a failed removal; an exception leaving
        // a destructor would end the whole test program.
        std::error_code ignored;
        fs::remove_all(_folder, ignored);
    }
    // Two copies would own one folder, and the first to be destroyed would remove it under the
    // other.
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    fs::path Content() const { return _folder / "content"; }
    fs::path File(const std::string& name) const { return _folder / name; }
    // Takes a file relative to the content folder and writes back the whole document. The output
    // stream is a temporary that closes at the end of its statement, so the file is complete
    // before Run starts the program.
    void Edit(const std::string& file, const std::function<void(Json&)>& edit) const {
        Json document = Json::parse(ReadFile(Content() / file));
        edit(document);
        std::ofstream(Content() / file) << document.dump();
    }

    // The exit status; what it wrote to standard error is in `errors`.
    int Run(const std::vector<std::string>& arguments) {
        // The settings file lies in the case's own folder, so cases share no saved state, and a
        // test can write that file before the run.
        std::string command = ShellWord(KNITTING_PROGRAM) + " --content " +
                              ShellWord(Content().string()) + " --settings " +
                              ShellWord(File("settings.json").string());
        for (const std::string& argument : arguments) {
            command += ' ';
            command += ShellWord(argument);
        }
        // The redirection empties the file first, so a second run does not see the errors of the
        // one before.
        command += " >/dev/null 2>" + ShellWord(File("errors").string());
        const int status = std::system(command.c_str());
        errors = ReadFile(File("errors"));
        // A crash comes out above 128 whether the shell reports it or is itself ended by the
        // signal: a segmentation fault, signal 11, gives 139 and cannot pass for the expected 2.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    std::string errors;

private:
    fs::path _folder;
};

// The one line the program gave, and that it is one line.
void ExpectOneLine(const std::string& errors, const std::string& part) {
    // Counting newlines also catches a name echoed with a raw newline in it, which would make two
    // lines of one message.
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    EXPECT_THAT(errors, ::testing::StartsWith("knitting: "));
    EXPECT_THAT(errors, ::testing::HasSubstr(part));
    // The cast matters where char is signed: there the byte 0xff is -1 and would pass as less than
    // 0x80.
    EXPECT_TRUE(std::all_of(errors.begin(), errors.end(),
                            [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        << "escaped to plain text: " << errors;
}

// The behaviours of the scene's first object, by reference, so a case changes the scene through
// it. Cases pick entries by position: there are two, which is why a copy of entry 1 pushed to the
// end is reported at behaviours/2.
Json& Context(Json& scene) {
    return scene["objects"][0]["behaviours"];
}

// The swatch's object, moved out of the colour picker's panel.
Json TakeSwatch(Json& scene) {
    Json& panel = testing::ObjectWithId(scene, "swatch-panel")["children"];
    const auto at = std::find_if(panel.begin(), panel.end(),
                                 [](const Json& child) { return child["id"] == "swatch-1"; });
    // Copied out before the erase, which removes the element the iterator points at.
    Json swatch = *at;
    panel.erase(at);
    return swatch;
}

// One edit of the shipped content. The name becomes part of the test's name, so it holds letters
// and digits only and is unique; the part is text that the error line must contain, not the whole
// line.
struct ContentCase {
    const char* name;
    const char* file;
    std::function<void(Json&)> edit;
    const char* part;
};

class BadContentTest : public ::testing::TestWithParam<ContentCase> {};

TEST_P(BadContentTest, StopsAtLoadWithOneLineAndStatusTwo) {
    Program program;
    program.Edit(GetParam().file, GetParam().edit);
    // The time limit ends a run whose bad content was accepted, so such a case fails on its status
    // instead of playing on.
    EXPECT_EQ(program.Run({"--seconds", "5"}), 2);
    ExpectOneLine(program.errors, GetParam().part);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadContentTest,
    ::testing::Values(
        // Placing the nose would clone the swatch, whose clone has no event bus.
        ContentCase{
            "ABehaviourNeedingInjectionWhereTheGameClones", "scenes/game.json",
            [](Json& scene) {
                // Moved rather than copied: a second object with the same id would be an error of
                // its own and hide the one expected here.
                Json swatch = TakeSwatch(scene);
                testing::ObjectWithId(scene, "teddy-nose")["children"] = Json::array({swatch});
            },
            "/children/0/behaviours/3: ColorButton needs injection (EventBus), which a clone "
            "never receives"},
        ContentCase{"NoGameScene", "content.json",
                    [](Json& manifest) { manifest["scenes"].erase(1); },
                    "content.json: /scenes: the game loads scene 1"},
        ContentCase{"AnInstallerTwice", "scenes/game.json",
                    [](Json& scene) { Context(scene).push_back(Context(scene)[1]); },
                    "/objects/0/behaviours/2: UIManager is registered twice"},
        ContentCase{"NoGameInstaller", "scenes/game.json",
                    [](Json& scene) { Context(scene).erase(0); },
                    "/objects/2/behaviours/0: GameObservables is not registered in the game "
                    "scene's container; bind it in an installer (Analytics needs it)"},
        ContentCase{"NoAssetInstallers", "scenes/game.json",
                    [](Json& scene) { scene.erase("assetInstallers"); },
                    "is not registered in the game scene's container"},
        ContentCase{"ANameWithANewline", "scenes/game.json",
                    [](Json& scene) {
                        // The name holds a real newline, while the expected part is a raw string
                        // with a backslash and an n, so the line must show it escaped.
                        testing::ObjectWithId(scene, "swatch-1")["behaviours"][1]["picture"] =
                            "swatch\nred";
                    },
                    R"(no picture with id 'swatch\nred')"},
        ContentCase{"AListNoLevelNeeds", "scenes/game.json",
                    [](Json& scene) {
                        // The scene lists 3 buttons, so 100000 more make the 100003 of the
                        // message. The first entry is held as a copy because the growing array
                        // moves its elements, which would leave a reference dangling.
                        Json& buttons = Context(scene)[1]["settings"]["UIBase"]["RestartButtons"];
                        const Json first = buttons[0];
                        for (int i = 0; i < 100000; ++i) buttons.push_back(first);
                    },
                    "RestartButtons: a list of 100003 entries; content lists at most 1000"}),
    [](const ::testing::TestParamInfo<ContentCase>& info) { return info.param.name; });

TEST(BadContentBytesTest, InvalidUtf8IsEscapedInTheLine) {
    Program program;
    // Written as bytes, not through Edit, because the JSON library refuses to dump a string that
    // is not valid UTF-8.
    std::ofstream(program.Content() / "content.json") << "{\"scenes\": [\"\xff\xfe\n\"]}";
    EXPECT_EQ(program.Run({}), 2);
    ExpectOneLine(program.errors, "content.json: invalid JSON");
    EXPECT_THAT(program.errors, ::testing::HasSubstr(R"(\xff)"));
}

// The arguments follow the content and settings options that Run puts first, and go to the program
// as separate words.
struct OptionCase {
    const char* name;
    std::vector<std::string> arguments;
    const char* part;
};

class BadOptionTest : public ::testing::TestWithParam<OptionCase> {};

TEST_P(BadOptionTest, StopsWithOneLineAndStatusTwo) {
    Program program;
    EXPECT_EQ(program.Run(GetParam().arguments), 2);
    ExpectOneLine(program.errors, GetParam().part);
}

// The C library's number parsing takes nan, inf and hexadecimal, so these cases show that the
// program is stricter. 86401 and 0 lie one step outside the ranges 0 to 86400 and 1 to 10000.
// Reading /dev/zero gives no newline and no end, so only the bound on a line's length can stop it.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadOptionTest,
    ::testing::Values(
        OptionCase{"SecondsTooMany", {"--seconds", "1e300"}, "--seconds: expected a decimal"},
        OptionCase{"SecondsNaN", {"--seconds", "nan"}, "not 'nan'"},
        OptionCase{"SecondsInfinite", {"--seconds", "inf"}, "not 'inf'"},
        OptionCase{"SecondsNegative", {"--seconds", "-1"}, "--seconds"},
        OptionCase{"SecondsPastADay", {"--seconds", "86401"}, "from 0 to 86400"},
        OptionCase{"LevelsInHex", {"--autoplay", "--levels", "0x2"}, "not '0x2'"},
        OptionCase{"LevelsZero", {"--autoplay", "--levels", "0"}, "from 1 to 10000"},
        OptionCase{"ScreenWithANewline", {"--screen", "1080x1920\n"}, R"(not '1080x1920\n')"},
        OptionCase{"AScriptThatNeverEnds",
                   {"--script", "/dev/zero"},
                   "/dev/zero:1: the line is longer than 200 characters"}),
    [](const ::testing::TestParamInfo<OptionCase>& info) { return info.param.name; });

struct ScriptCase {
    const char* name;
    std::string text;
    const char* part;
};

class BadScriptTest : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(BadScriptTest, NamesTheLineWithStatusTwo) {
    Program program;
    // The script lies beside the content folder, not in it, so the content stays as shipped.
    std::ofstream(program.File("script.txt")) << GetParam().text;
    EXPECT_EQ(program.Run({"--script", program.File("script.txt").string()}), 2);
    ExpectOneLine(program.errors, GetParam().part);
}

std::string Repeated(const std::string& line, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += line;
    return text;
}

// The numbers pass their limits as follows. The long line has 7 characters and 300 spaces, over
// 200, and comes second. The large script is 200000 lines of 9 bytes, 1800000 in all. The waits
// add up to 40000, 80000 and 120000 seconds, so the third is the first past 86400.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadScriptTest,
    ::testing::Values(ScriptCase{"ALongLine", "wait 1\ntap 1 1" + std::string(300, ' ') + "\n",
                                 "script.txt:2: the line is longer than 200 characters"},
                      ScriptCase{"TooLarge", Repeated("frames 1\n", 200000),
                                 "script.txt: the script is larger than 1048576 bytes"},
                      ScriptCase{"PlaysTooLong", Repeated("wait 40000\n", 3),
                                 "script.txt:3: the script plays longer than 86400 s by this line"},
                      ScriptCase{"AStepWithANewlineInIt", "ta\x1bp 1 1\n",
                                 R"(unknown step 'ta\x1bp')"}),
    [](const ::testing::TestParamInfo<ScriptCase>& info) { return info.param.name; });

TEST(TimelineTest, AFailedWriteIsReportedAndTheStatusIsNotZero) {
    Program program;
    // Opening /dev/full succeeds and writing to it fails as on a full disk, so the program has to
    // check its writes and not only the opening.
    EXPECT_NE(program.Run({"--seconds", "1", "--timeline", "/dev/full"}), 0);
    ExpectOneLine(program.errors, "--timeline: cannot write '/dev/full' (No space left on device)");
}

TEST(SettingsTest, ADamagedFileWarnsOnceAndTheGameStarts) {
    // The first text is well formed but its number is too large for a double; the second nests
    // 100000 arrays, enough to exhaust the stack of a reader that recurses without a bound.
    for (const std::string& text :
         {std::string(R"({"CurrentLevel": 1e400})"),
          R"({"x": )" + std::string(100000, '[') + std::string(100000, ']') + "}"}) {
        Program program;
        std::ofstream(program.File("settings.json")) << text;
        EXPECT_EQ(program.Run({"--seconds", "1"}), 0);
        // ExpectOneLine does not fit here, since the line begins with a warning instead of the
        // program's name.
        EXPECT_EQ(std::count(program.errors.begin(), program.errors.end(), '\n'), 1)
            << program.errors;
        EXPECT_THAT(program.errors, ::testing::StartsWith("warning: "));
    }
}

}  // namespace
}  // namespace knitting
