// knitting: plays the game from its content folder, headless or in a window.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <regex>
#include <string>

#include <CLI/CLI.hpp>

#include "app/Autoplay.h"
#include "app/Drawing.h"
#include "app/Timeline.h"
#include "engine/content/Content.h"
#include "engine/content/TypeRegistry.h"
#include "engine/input/ScriptedInput.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Misuse.h"
#include "engine/storage/StoredSettings.h"
#include "engine/time/Clock.h"
#include "game/wiring/GameTypes.h"

namespace {

namespace fs = std::filesystem;

// Exit status for bad arguments and for content that fails to load. A failure during the run
// itself returns 1 instead.
constexpr int BadUsage = 2;

// The numeric options stay text until Decimal or the size pattern has checked them, so an empty
// `seconds` can mean that none was given. In `timeline`, "-" is standard output and an empty
// string writes no timeline.
struct Options {
    std::string content;
    std::string settings;
    std::string seconds;
    std::string script;
    std::string screen = "1080x1920";
    std::string timeline = "-";
    bool autoplay = false;
    std::string levels = "1";
};

// A day of game time, as the longest scripted wait: more is surely a slip, and would run for
// hours.
constexpr double MaxSeconds = 86400.0;
constexpr int MaxLevels = 10000;

// The content folder installed beside the program, or the project's own when run from a build
// folder inside it, or ./content.
fs::path DefaultContent() {
    // With an error code instead of an exception, a system without /proc simply falls through to
    // ./content.
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (!error) {
        // A program at /usr/bin/knitting looks in /usr/share/knitting/content.
        const fs::path installed = program.parent_path().parent_path() / "share/knitting/content";
        if (fs::exists(installed / "content.json")) return installed;
        // Climbs from the program's folder towards the root and takes the nearest match. The root
        // folder itself is not tried.
        for (fs::path folder = program.parent_path();
             !folder.empty() && folder != folder.root_path(); folder = folder.parent_path())
            if (fs::exists(folder / "content" / "content.json")) return folder / "content";
    }
    return "content";
}

fs::path DefaultSettings() {
    // A variable that is set but empty counts as unset, so the base falls from XDG_DATA_HOME to
    // HOME and then to the current folder.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    const fs::path base = dataHome && *dataHome ? fs::path(dataHome)
                          : home && *home       ? fs::path(home) / ".local/share"
                                                : fs::path(".");
    return base / "knitting" / "settings.json";
}

// Returns the status rather than exiting, so main can write `return Fail(...)` and its locals are
// still destroyed.
int Fail(const std::string& message) {
    std::cerr << "knitting: " << engine::OneLine(message) << "\n";
    return BadUsage;
}

// Plain decimal digits with an optional fraction, so that no exponent, sign, base prefix, NaN
// or infinity slips through a number parser, and within [min, max].
std::optional<double> Decimal(const std::string& text, bool whole, double min, double max) {
    // The whole text must match: "2.5" passes unless `whole` is set, while "1e3", "-1" and ".5"
    // never do. The limit of 12 digits also keeps std::stod from throwing for a number out of
    // range.
    if (!std::regex_match(text, std::regex(whole ? R"(\d{1,12})" : R"(\d{1,12}(\.\d{1,12})?)")))
        return std::nullopt;
    const double value = std::stod(text);
    if (value < min || value > max) return std::nullopt;
    return value;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    CLI::App app{"Plays the knitting game at 60 frames per second, headless or in a window.",
                 "knitting"};
    app.add_option("--content", options.content, "content folder (default: the installed one)");
    app.add_option("--settings", options.settings,
                   "stored settings file (default: $XDG_DATA_HOME/knitting/settings.json)");
    app.add_option(
        "--seconds", options.seconds,
        "seconds of game time to run (default: until the script or autoplay ends, plus 1 s)");
    app.add_option("--script", options.script,
                   "replay scripted input from this file (with --autoplay, before it)");
    app.add_option("--screen", options.screen, "screen size in pixels, WxH (default 1080x1920)");
    app.add_flag("--autoplay", options.autoplay,
                 "play as a player would, by touches and clicks, through the next-level button");
    app.add_option("--levels", options.levels,
                   "with --autoplay, how many levels to play in a row (default 1)");
    app.add_option("--timeline", options.timeline,
                   "write the timeline to this file (default -, standard output)");
    knitting::DrawingOptions drawingOptions;
    knitting::AddDrawingOptions(app, drawingOptions);
    try {
        // The request for help arrives as an exception too. CallForHelp derives from ParseError,
        // so it must be caught first, or asking for help would be reported as bad usage.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        return app.exit(help);
    } catch (const CLI::ParseError& error) {
        return Fail(error.what());
    }

    if (const std::string error = knitting::CheckDrawingOptions(
            drawingOptions, options.autoplay || !options.script.empty());
        !error.empty())
        return Fail(error);
    // Counting the option tells a typed --screen from the default, so a window asked for at
    // 1080x1920 keeps that size.
    if (drawingOptions.window && app.count("--screen") == 0) options.screen = "540x960";
    std::smatch size;
    // One to five digits without a leading zero keep each side within 1 to 99999, so the later
    // std::stoi calls cannot overflow. The matches in `size` point into options.screen, which must
    // not change from here on.
    if (!std::regex_match(options.screen, size, std::regex(R"(([1-9]\d{0,4})x([1-9]\d{0,4}))")))
        return Fail("--screen: expected WxH in pixels, such as 1080x1920, not " +
                    engine::Quote(options.screen));
    std::optional<double> seconds;
    if (!options.seconds.empty()) {
        seconds = Decimal(options.seconds, false, 0.0, MaxSeconds);
        if (!seconds)
            return Fail("--seconds: expected a decimal number of seconds from 0 to " +
                        std::to_string(static_cast<int>(MaxSeconds)) + ", not " +
                        engine::Quote(options.seconds));
    }
    // Checked even without --autoplay, so a bad value is reported whether or not it would be used.
    const std::optional<double> levels = Decimal(options.levels, true, 1.0, MaxLevels);
    if (!levels)
        return Fail("--levels: expected a whole number from 1 to " + std::to_string(MaxLevels) +
                    ", not " + engine::Quote(options.levels));

    // The script, types and content are declared outside the try blocks because the runtime and
    // its input source, made further down, take references or pointers to them and must be
    // destroyed first.
    std::optional<engine::ScriptedInput> script;
    engine::TypeRegistry types;
    knitting::RegisterGameTypes(types);
    std::optional<engine::Content> content;
    try {
        if (!options.script.empty()) script = engine::ScriptedInput::Load(options.script);
        content = engine::Content::Load(
            options.content.empty() ? DefaultContent() : fs::path(options.content), types);
    } catch (const std::exception& error) {
        return Fail(error.what());
    }

    // Only a run that draws makes a GL context.
    std::unique_ptr<knitting::Drawing> drawing;
    if (drawingOptions.Any()) try {
            // Made before the runtime and therefore destroyed after it.
            drawing = std::make_unique<knitting::Drawing>(drawingOptions, std::stoi(size[1]),
                                                          std::stoi(size[2]));
        } catch (const std::exception& error) {
            return Fail(error.what());
        }

    engine::StoredSettings settings = engine::StoredSettings::Open(
        options.settings.empty() ? DefaultSettings() : fs::path(options.settings));

    std::ofstream timelineFile;
    std::ostream* timelineOut = nullptr;
    if (options.timeline == "-") {
        timelineOut = &std::cout;
    } else if (!options.timeline.empty()) {
        // Opened before the first frame, so a path that cannot be written ends the program with
        // the usage status and not halfway through a run.
        timelineFile.open(options.timeline);
        if (!timelineFile)
            return Fail("--timeline: cannot write " + engine::Quote(options.timeline));
        timelineOut = &timelineFile;
    }

    try {
        engine::Runtime runtime(*content, types, settings);
        runtime.SetScreenSize(std::stoi(size[1]), std::stoi(size[2]));
        std::optional<knitting::Autoplay> autoplay;
        // The input source is chosen in order: autoplay, then the script alone, then the window's
        // own input. With none of these the runtime gets no source from here.
        if (options.autoplay) {
            // A script given too plays first; the autoplay finishes from where it leaves off.
            autoplay.emplace(runtime, static_cast<int>(*levels), script ? &*script : nullptr);
            runtime.SetInputSource(&*autoplay);
        } else if (script) {
            runtime.SetInputSource(&*script);
        } else if (drawing && drawing->Input()) {
            runtime.SetInputSource(drawing->Input());
        }
        // The drawing and the timeline both attach before Start, so they are in place when the
        // first scene begins.
        if (drawing) drawing->Attach(runtime);
        std::unique_ptr<knitting::Timeline> timeline;
        if (timelineOut) {
            timeline = std::make_unique<knitting::Timeline>(runtime, *timelineOut);
            timeline->Attach();
        }
        // An explicit --seconds wins. Otherwise a script lasting 4 s runs for 5 s, and a run
        // without a script lasts 1 s. The windowed and autoplay branches below do not use this
        // value.
        const double runFor = seconds  ? *seconds
                              : script ? script->Duration(1.0f / 60.0f) + 1.0
                                       : 1.0;
        // One frame: the game advances first, then the timeline and the drawing see its result. A
        // failed timeline write throws, which ends the run through the catch below with status 1.
        const auto step = [&] {
            runtime.Step();
            if (timeline) {
                timeline->AfterFrame();
                if (const auto& failure = timeline->WriteFailure())
                    throw std::runtime_error("--timeline: cannot write " +
                                             engine::Quote(options.timeline) + " (" + *failure +
                                             ")");
            }
            if (drawing) drawing->AfterFrame(runtime);
        };
        // The tolerance absorbs rounding in the summed frame times, so a clock that ends a hair
        // below `end` does not cost an extra frame.
        const auto runUntil = [&](double end) {
            while (runtime.Time().Now() < end - engine::Deadline::Tolerance) step();
        };
        runtime.Start();
        if (drawing && drawing->Windowed()) {
            // The window is handed `step` and the optional time limit and drives the frames
            // itself.
            drawing->RunWindow(runtime, step, seconds);
        } else if (autoplay && !seconds) {
            // The autoplay gives up on a level it cannot finish, so this loop ends.
            while (!autoplay->Finished()) step();
            if (!autoplay->Failure().empty()) {
                std::cerr << "knitting: " << autoplay->Failure() << "\n";
                return 1;
            }
            // Counted from the moment the autoplay finished, so one more second of the game is
            // played and recorded.
            runUntil(runtime.Time().Now() + 1.0);
        } else {
            runUntil(runFor);
        }
    } catch (const std::exception& error) {
        std::cerr << "knitting: " << engine::OneLine(error.what()) << "\n";
        return 1;
    }
    return 0;
}
