/*
 * Checks the script language that stands in for a pointer: what each frame shows, when waits end,
 * when a script is finished, how long it lasts and which error a bad line gives. Most tests are
 * tables of rows run through one parameterized body, with PrintTo overloads that show a failing
 * row by its script. Play drives a parsed script through Input and a Clock and turns each frame
 * into a short text line, so expectations read as lists of strings. The ending tests call Next and
 * Finished on the script directly, and the file tests go through Load with a temporary folder.
 */
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/ScriptError.h"
#include "engine/input/ScriptedInput.h"
#include "engine/scene/Misuse.h"
#include "engine/time/Clock.h"

namespace engine {
namespace {

using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::StartsWith;

constexpr float Frame60 = 1.0f / 60.0f;

const char* PhaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return "Began";
        case TouchPhase::Moved:
            return "Moved";
        case TouchPhase::Stationary:
            return "Stationary";
        case TouchPhase::Ended:
            return "Ended";
    }
    // Reached only by a value that is none of the enumerators above; no expected line contains
    // "?", so such a frame fails its comparison.
    return "?";
}

// One frame as a short line: the primary button's down, held and up flags, each listed
// touch's phase, and the pointer: "DH- Began @10,20".
std::string Describe(const Input& input) {
    std::ostringstream line;
    line << (input.PrimaryButtonDown() ? 'D' : '-') << (input.PrimaryButtonHeld() ? 'H' : '-')
         << (input.PrimaryButtonUp() ? 'U' : '-');
    // A touch that breaks the finger 0 rule or lies away from the pointer adds "(apart)", which no
    // expected line contains. Every comparison of these lines therefore checks that rule too.
    for (int i = 0; i < input.TouchCount(); ++i) {
        const Touch& touch = input.GetTouch(i);
        line << ' ' << PhaseName(touch.phase);
        // A script plays finger 0, and its touch is where the pointer is.
        if (touch.fingerId != 0 || touch.position != input.PointerPosition()) line << "(apart)";
    }
    line << " @" << input.PointerPosition().x << ',' << input.PointerPosition().y;
    return line.str();
}

// The frames an Input shows while it plays `script`, from the run's first frame on.
std::vector<std::string> Play(ScriptedInput& script, int frames, float frameSeconds = Frame60) {
    // Clock and Input are new for each call, but the script belongs to the caller and keeps its
    // position, so a script that has already been played does not start again here.
    Clock clock;
    Input input;
    input.SetSource(&script);
    std::vector<std::string> seen;
    for (int i = 0; i < frames; ++i) {
        // The clock moves before the sample, so the first line describes frame 1, not a frame 0 in
        // which no time has passed.
        clock.Advance(frameSeconds);
        input.Sample(clock);
        seen.push_back(Describe(input));
    }
    return seen;
}

struct Played {
    const char* name;
    const char* script;
    std::vector<std::string> frames;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to print the parameter
// of a failing test.
void PrintTo(const Played& row, std::ostream* out) {
    *out << '"' << row.script << '"';
}

class ScriptedInputPlayTest : public testing::TestWithParam<Played> {};

TEST_P(ScriptedInputPlayTest, GivesEachFrameItsTouchAndPrimaryButton) {
    const Played& row = GetParam();
    ScriptedInput script = ScriptedInput::Parse(row.script, "s.txt");
    // The length of the expected list decides how many frames are played, so a row can stop early,
    // as PressLeftDown does, or add a frame to show that nothing follows the release.
    EXPECT_THAT(Play(script, static_cast<int>(row.frames.size())), ElementsAreArray(row.frames));
}

// At 1/60 s a frame, 0.05 s is three frames. Hold presses in frame 1 and releases in frame 4;
// PressWaitRelease starts its wait in frame 2 and so releases in frame 5. "frames 0" takes no
// frame at all, while "wait 0" still shows one idle frame before the tap. A finished script keeps
// the last pointer position with no touch listed.
INSTANTIATE_TEST_SUITE_P(
    Scripts, ScriptedInputPlayTest,
    testing::Values(
        Played{"Tap", "tap 10 20", {"DH- Began @10,20", "--U Ended @10,20", "--- @10,20"}},
        Played{"PressMoveRelease",
               "press 1 2\nmove 3.5 4.25\nrelease",
               {"DH- Began @1,2", "-H- Moved @3.5,4.25", "--U Ended @3.5,4.25", "--- @3.5,4.25"}},
        Played{"HeldTouchStaysStationary",
               "press 1 2\nframes 2\nrelease",
               {"DH- Began @1,2", "-H- Stationary @1,2", "-H- Stationary @1,2", "--U Ended @1,2"}},
        Played{"PressLeftDown",
               "press 1 2",
               {"DH- Began @1,2", "-H- Stationary @1,2", "-H- Stationary @1,2"}},
        // A hold's wait counts from its press; a wait after a press counts from the next frame.
        Played{"Hold",
               "hold 5 6 0.05",
               {"DH- Began @5,6", "-H- Stationary @5,6", "-H- Stationary @5,6", "--U Ended @5,6",
                "--- @5,6"}},
        Played{"PressWaitRelease",
               "press 5 6\nwait 0.05\nrelease",
               {"DH- Began @5,6", "-H- Stationary @5,6", "-H- Stationary @5,6",
                "-H- Stationary @5,6", "--U Ended @5,6"}},
        Played{"FramesBeforeATap",
               "frames 2\ntap 1 1",
               {"--- @0,0", "--- @0,0", "DH- Began @1,1", "--U Ended @1,1"}},
        Played{"NoFrames", "frames 0\ntap 1 1", {"DH- Began @1,1", "--U Ended @1,1"}},
        Played{"WaitZeroStillTakesAFrame",
               "wait 0\ntap 1 1",
               {"--- @0,0", "DH- Began @1,1", "--U Ended @1,1"}},
        Played{"TapAfterTap",
               "tap 1 1\ntap 2 2",
               {"DH- Began @1,1", "--U Ended @1,1", "DH- Began @2,2", "--U Ended @2,2"}},
        Played{"CommentsAndBlankLines",
               "  # a recorded session\n\npress 1 1 # finger down\n\t\nrelease\r\n# done",
               {"DH- Began @1,1", "--U Ended @1,1", "--- @1,1"}}),
    [](const testing::TestParamInfo<Played>& info) { return info.param.name; });

struct Timing {
    const char* name;
    const char* script;
    float frameSeconds;
    // The frame in which the press added after the script must begin.
    int pressFrame;  // counting the run's first frame as 1
};

void PrintTo(const Timing& row, std::ostream* out) {
    *out << '"' << row.script << '"';
}

class ScriptedInputTimingTest : public testing::TestWithParam<Timing> {};

TEST_P(ScriptedInputTimingTest, AWaitEndsInTheFrameTheWaitRuleIsMet) {
    const Timing& row = GetParam();
    // The added press is at 1,1 so that it can't be mistaken for the one HoldThenPress makes
    // itself at 0,0.
    ScriptedInput script = ScriptedInput::Parse(std::string(row.script) + "\npress 1 1", "s.txt");
    const std::vector<std::string> frames = Play(script, row.pressFrame + 1, row.frameSeconds);
    // Both sides are truth values, so the press must begin in pressFrame and in no other frame
    // played. The one extra frame shows that it does not begin twice.
    for (int frame = 1; frame <= row.pressFrame + 1; ++frame)
        EXPECT_EQ(frames[frame - 1] == "DH- Began @1,1", frame == row.pressFrame)
            << "frame " << frame << ": " << frames[frame - 1];
}

// A wait starts in the frame that reaches it and the next step runs in the frame that ends it,
// hence the extra 1: 0.25 s is 15 frames, so the press comes in frame 16. Chained waits share
// their boundary frames: 120 + 18 + 120 + 1 = 259. With 0.4 s frames, 1 s needs three whole frames
// and the press is in frame 4. HoldThenPress releases in frame 121, and the press needs a frame of
// its own, 122.
INSTANTIATE_TEST_SUITE_P(Waits, ScriptedInputTimingTest,
                         testing::Values(Timing{"Zero", "wait 0", Frame60, 2},
                                         Timing{"ThreeFramesMake0_05", "wait 0.05", Frame60, 4},
                                         Timing{"Quarter", "wait 0.25", Frame60, 16},
                                         Timing{"TwoSecondsIn120Frames", "wait 2", Frame60, 121},
                                         Timing{"Chain", "wait 2\nwait 0.3\nwait 2", Frame60, 259},
                                         Timing{"LongFrames", "wait 1.0", 0.4f, 4},
                                         Timing{"Frames", "frames 3", Frame60, 4},
                                         Timing{"FramesIgnoreTheirLength", "frames 3", 0.4f, 4},
                                         Timing{"HoldThenPress", "hold 0 0 2", Frame60, 122}),
                         [](const testing::TestParamInfo<Timing>& info) {
                             return info.param.name;
                         });

struct Ending {
    const char* name;
    const char* script;
    float frameSeconds;
    // 0 means that the script is finished before any frame is played, as one holding only a
    // comment is.
    int finishedAfter;   // frames played when Finished() first holds; -1 never
    int durationFrames;  // frames Duration() spans
};

void PrintTo(const Ending& row, std::ostream* out) {
    *out << '"' << row.script << '"';
}

class ScriptedInputEndTest : public testing::TestWithParam<Ending> {};

TEST_P(ScriptedInputEndTest, FinishesOnceEverythingIsPlayedAndNoTouchIsDown) {
    const Ending& row = GetParam();
    ScriptedInput script = ScriptedInput::Parse(row.script, "s.txt");
    Clock clock;
    // Asked before the first Next, since an empty script must not need a frame to be finished.
    int finishedAfter = script.Finished() ? 0 : -1;
    // 300 frames is more than the longest row needs, 259, and also ends the loop for HeldToTheEnd,
    // which keeps its touch down and so stays at -1.
    for (int frame = 1; frame <= 300 && finishedAfter < 0; ++frame) {
        clock.Advance(row.frameSeconds);
        script.Next(clock);
        if (script.Finished()) finishedAfter = frame;
    }
    EXPECT_EQ(finishedAfter, row.finishedAfter);
}

TEST_P(ScriptedInputEndTest, DurationIsTheGameTimeTheScriptTakes) {
    const Ending& row = GetParam();
    const ScriptedInput script = ScriptedInput::Parse(row.script, "s.txt");
    Clock clock;
    // The expected time comes from a Clock advanced frame by frame, so it carries the same
    // rounding of the float frame length as a played run. That is what allows the tight tolerance.
    for (int i = 0; i < row.durationFrames; ++i) clock.Advance(row.frameSeconds);
    EXPECT_NEAR(script.Duration(row.frameSeconds), clock.Now(), 1e-9);
}

// TrailingWait taps in frames 1 and 2, starts waiting in frame 3 and ends 60 frames later, in
// frame 63. HeldToTheEnd never finishes but still has a duration, the one frame its press takes.
INSTANTIATE_TEST_SUITE_P(
    Scripts, ScriptedInputEndTest,
    testing::Values(Ending{"Empty", "# nothing", Frame60, 0, 0},
                    Ending{"Tap", "tap 1 1", Frame60, 2, 2},
                    Ending{"HeldToTheEnd", "press 1 1", Frame60, -1, 1},
                    Ending{"TrailingWait", "tap 1 1\nwait 1", Frame60, 63, 63},
                    Ending{"Hold", "hold 1 1 0.05", Frame60, 4, 4},
                    Ending{"Frames", "frames 2", Frame60, 3, 3},
                    Ending{"Chain", "wait 2\nwait 0.3\nwait 2", Frame60, 259, 259},
                    Ending{"LongFrames", "wait 1", 0.4f, 4, 4}),
    [](const testing::TestParamInfo<Ending>& info) { return info.param.name; });

// Duration must work without moving the playback: after it the script still begins with its tap,
// and after one played frame it still measures all 63 frames. The tolerance is wider here because
// 63.0 / 60.0 is computed in double, while the float Frame60 is slightly more than 1/60.
TEST(ScriptedInputDuration, LeavesThePlaybackWhereItWas) {
    ScriptedInput script = ScriptedInput::Parse("tap 1 1\nwait 1", "s.txt");
    (void)script.Duration(Frame60);
    EXPECT_FALSE(script.Finished());
    EXPECT_EQ(Play(script, 1), std::vector<std::string>{"DH- Began @1,1"});
    // Measured from the script's start, however far it has played.
    EXPECT_NEAR(script.Duration(Frame60), 63.0 / 60.0, 1e-6);
}

TEST(ScriptedInputDuration, NeedsAPositiveFrameLength) {
    const ScriptedInput script = ScriptedInput::Parse("wait 1", "s.txt");
    // NaN is listed because every ordered comparison with it is false, so a test for "zero or
    // less" would let it through.
    for (const float frameSeconds : {0.0f, -Frame60, std::numeric_limits<float>::quiet_NaN(),
                                     std::numeric_limits<float>::infinity()})
        EXPECT_THROW((void)script.Duration(frameSeconds), Misuse) << frameSeconds;
}

struct BadLine {
    const char* script;
    const char* message;
};

void PrintTo(const BadLine& row, std::ostream* out) {
    *out << '"' << row.script << '"';
}

class ScriptedInputBadLineTest : public testing::TestWithParam<BadLine> {};

// The whole message is compared, so the file name, line number and wording are all part of what
// callers can rely on. FAIL() is reached only if Parse returns; an exception of another type is
// not caught here and fails the test as well.
TEST_P(ScriptedInputBadLineTest, IsAScriptErrorSayingWhereAndWhat) {
    try {
        (void)ScriptedInput::Parse(GetParam().script, "script.txt");
        FAIL() << "no error for: " << GetParam().script;
    } catch (const ScriptError& error) {
        EXPECT_STREQ(error.what(), GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, ScriptedInputBadLineTest,
    testing::Values(
        BadLine{"jump", "script.txt:1: unknown step 'jump'"},
        BadLine{"\n\n  # comment\nPress 1 1", "script.txt:4: unknown step 'Press'"},
        BadLine{"press 1", "script.txt:1: 'press' takes 2 values (X Y), got 1"},
        BadLine{"press 1 2 3", "script.txt:1: 'press' takes 2 values (X Y), got 3"},
        BadLine{"tap", "script.txt:1: 'tap' takes 2 values (X Y), got 0"},
        BadLine{"hold 1 1", "script.txt:1: 'hold' takes 3 values (X Y SECONDS), got 2"},
        BadLine{"wait", "script.txt:1: 'wait' takes 1 value (SECONDS), got 0"},
        BadLine{"wait 1 # fine\nwait 1 2", "script.txt:2: 'wait' takes 1 value (SECONDS), got 2"},
        BadLine{"frames", "script.txt:1: 'frames' takes 1 value (N), got 0"},
        BadLine{"press 1 1\nrelease now", "script.txt:2: 'release' takes no values, got 1"},
        BadLine{"wait abc", "script.txt:1: 'wait' value 'abc' is not a decimal number"},
        BadLine{"wait 2s", "script.txt:1: 'wait' value '2s' is not a decimal number"},
        BadLine{"wait 1e3", "script.txt:1: 'wait' value '1e3' is not a decimal number"},
        BadLine{"wait 0x10", "script.txt:1: 'wait' value '0x10' is not a decimal number"},
        BadLine{"wait nan", "script.txt:1: 'wait' value 'nan' is not a decimal number"},
        BadLine{"wait inf", "script.txt:1: 'wait' value 'inf' is not a decimal number"},
        BadLine{"tap 1,5 2", "script.txt:1: 'tap' value '1,5' is not a decimal number"},
        BadLine{"wait -1", "script.txt:1: 'wait' value '-1' is negative"},
        BadLine{"tap -1 5", "script.txt:1: 'tap' value '-1' is negative"},
        BadLine{"press 5 -0.5", "script.txt:1: 'press' value '-0.5' is negative"},
        BadLine{"hold 1 1 -0.5", "script.txt:1: 'hold' value '-0.5' is negative"},
        BadLine{"frames -2", "script.txt:1: 'frames' value '-2' is negative"},
        BadLine{"frames 1.5", "script.txt:1: 'frames' value '1.5' is not a whole number"},
        BadLine{"wait 100000", "script.txt:1: 'wait' value '100000' is too large (at most 86400)"},
        BadLine{"frames 99999999999999999999999",
                "script.txt:1: 'frames' value '99999999999999999999999' is too large (at most "
                "5184000)"},
        BadLine{"tap 2000000 1",
                "script.txt:1: 'tap' value '2000000' is too large (at most 1000000)"},
        BadLine{"move 1 1", "script.txt:1: 'move' without a held touch (press first)"},
        BadLine{"release", "script.txt:1: 'release' without a held touch (press first)"},
        BadLine{"tap 1 1\nmove 2 2", "script.txt:2: 'move' without a held touch (press first)"},
        BadLine{"hold 1 1 1\nrelease",
                "script.txt:2: 'release' without a held touch (press first)"},
        BadLine{"press 1 1\npress 2 2",
                "script.txt:2: 'press' while a touch is held (release it first)"},
        BadLine{"press 1 1\ntap 2 2",
                "script.txt:2: 'tap' while a touch is held (release it first)"},
        // Bounds that keep reading and playing a script finite.
        BadLine{"wait 1\n#xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
                "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
                "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\n",
                "script.txt:2: the line is longer than 200 characters"},
        BadLine{"wait 50000\nhold 1 1 30000\nframes 1\nframes 1000000",
                "script.txt:4: the script plays longer than 86400 s by this line"},
        BadLine{"t\x1b[2Jap 1 1", R"(script.txt:1: unknown step 't\x1b[2Jap')"}));

class ScriptedInputFileTest : public testing::Test {
protected:
    // The process id in the name keeps test processes running at the same time out of each other's
    // folder.
    ScriptedInputFileTest()
        : folder(std::filesystem::temp_directory_path() /
                 ("knitting-script-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(folder);
    }
    // GoogleTest makes a new fixture object for each test, so the folder is removed after one test
    // and created again for the next.
    ~ScriptedInputFileTest() override { std::filesystem::remove_all(folder); }

    std::filesystem::path folder;
};

TEST_F(ScriptedInputFileTest, LoadPlaysTheFileAndNamesItInErrors) {
    const auto good = folder / "good.txt";
    // The stream is a temporary, destroyed at the end of this statement, so the text is flushed
    // and the file closed before Load opens it.
    std::ofstream(good) << "tap 3 4\n";
    ScriptedInput script = ScriptedInput::Load(good);
    EXPECT_EQ(Play(script, 1), std::vector<std::string>{"DH- Began @3,4"});

    const auto bad = folder / "bad.txt";
    std::ofstream(bad) << "tap 3 4\njump\n";
    try {
        (void)ScriptedInput::Load(bad);
        FAIL() << "no error";
    } catch (const ScriptError& error) {
        // Load puts the full path where Parse puts the name it was given.
        EXPECT_EQ(error.what(), bad.string() + ":2: unknown step 'jump'");
    }
}

TEST_F(ScriptedInputFileTest, AFileThatCannotBeReadIsAScriptError) {
    // The folder itself is the second case: on some platforms a directory can be opened as a
    // stream and fails only when it is read, so checking the open alone is not enough.
    for (const auto& path : {folder / "absent.txt", folder}) {
        try {
            (void)ScriptedInput::Load(path);
            FAIL() << "no error for " << path;
        } catch (const ScriptError& error) {
            // Only the start is compared, which leaves the rest of the message free to vary.
            EXPECT_THAT(error.what(), StartsWith(path.string() + ": cannot read the script"));
        }
    }
}

}  // namespace
}  // namespace engine
