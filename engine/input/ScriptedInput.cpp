/*
 * Reads a text script into a list of steps and plays it back as frames of input. Parse checks each
 * line in full before playback, tracking whether a touch would be down, and Load adds a bounded
 * file read in front of it. Next then runs steps until one takes the frame or a wait holds it, and
 * Play applies a single step to the touch and wait state. Duration plays a copy against its own
 * clock, so it follows the same timing rules as real playback.
 */
#include "engine/input/ScriptedInput.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <fstream>
#include <numeric>
#include <string>
#include <system_error>

#include "engine/input/ScriptError.h"
#include "engine/scene/Misuse.h"

namespace engine {
namespace {

// The carriage return counts as a blank, so files with Windows line ends read the same.
constexpr std::string_view Blanks = " \t\r\v\f";
// Far past any screen, and well inside a float.
constexpr double MaxPixels = 1e6;

// Splits a line into its words; a script line has at most a handful.
std::vector<std::string_view> Words(std::string_view line) {
    // The words are views into the line, so the script text must stay alive while they are used.
    std::vector<std::string_view> words;
    std::size_t at = line.find_first_not_of(Blanks);
    while (at != std::string_view::npos) {
        const std::size_t end = line.find_first_of(Blanks, at);
        words.push_back(line.substr(at, end == std::string_view::npos ? end : end - at));
        at = end == std::string_view::npos ? end : line.find_first_not_of(Blanks, end);
    }
    return words;
}

// Reads and checks the values of one line, reporting problems as "file:line: ...".
class LineReader {
public:
    LineReader(std::string_view source, int line, std::vector<std::string_view> words)
        : _where(std::string(source) + ":" + std::to_string(line) + ": "),
          _words(std::move(words)) {}

    // Needs at least one word; Parse skips blank lines before it builds a reader.
    std::string_view Name() const { return _words.front(); }

    [[noreturn]] void Fail(const std::string& problem) const {
        throw ScriptError(_where + problem);
    }

    void ExpectValues(std::size_t count, std::string_view meaning) const {
        // The first word is the step's name, not a value: `press 120` has two words but gives one
        // value where two are wanted.
        const std::size_t given = _words.size() - 1;
        if (given == count) return;
        const std::string wanted = count == 0 ? "no values"
                                              : std::to_string(count) +
                                                    (count == 1 ? " value (" : " values (") +
                                                    std::string(meaning) + ")";
        Fail(Quote(Name()) + " takes " + wanted + ", got " + std::to_string(given));
    }

    // A non-negative decimal number: digits with an optional fraction, no sign or exponent.
    double Number(std::size_t index, double max) const {
        const std::string_view word = _words[index];
        double value = 0.0;
        const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value,
                                                  std::chars_format::fixed);
        // from_chars stops at the first character it cannot use, so `12px` and `1e3` parse a
        // prefix and are caught by the end not being reached.
        const bool whole = end == word.data() + word.size();
        if (error == std::errc::result_out_of_range && whole)
            Fail(Value(word) + " is out of range");
        // from_chars also accepts `inf` and `nan`, which the finite check turns away.
        if (error != std::errc{} || !whole || !std::isfinite(value))
            Fail(Value(word) + " is not a decimal number");
        if (value < 0.0) Fail(Value(word) + " is negative");
        if (value > max) Fail(Value(word) + " is too large (at most " + Format(max) + ")");
        return value + 0.0;  // -0 reads as 0
    }

    std::uint64_t Count(std::size_t index, std::uint64_t max) const {
        // Run first for its errors, so that `-3` is reported as negative. A fraction such as `2.5`
        // passes here and is refused below, where the integer parse stops at the point.
        Number(index, static_cast<double>(max));  // the sign and range checks
        const std::string_view word = _words[index];
        std::uint64_t count = 0;
        const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), count);
        if (error != std::errc{} || end != word.data() + word.size())
            Fail(Value(word) + " is not a whole number");
        return count;
    }

    Vec2 Position(std::size_t first) const {
        // Call ExpectValues first: the two words are indexed unchecked. Braces evaluate left to
        // right, so a bad X is reported before a bad Y.
        return {static_cast<float>(Number(first, MaxPixels)),
                static_cast<float>(Number(first + 1, MaxPixels))};
    }

private:
    std::string Value(std::string_view word) const {
        return Quote(Name()) + " value " + Quote(word);
    }
    static std::string Format(double value) {
        std::string text = std::to_string(value);
        // to_string gives six decimals, so 86400 arrives as `86400.000000`. Stripping zeros stops
        // at the point, which keeps the zeros of the whole part, and the point itself goes next.
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') text.pop_back();
        return text;
    }

    std::string _where;
    std::vector<std::string_view> _words;
};

}  // namespace

ScriptedInput ScriptedInput::Parse(std::string_view text, std::string_view sourceName) {
    std::vector<Step> steps;
    // Follows the touch as playback would leave it after the steps read so far.
    bool touchDown = false;
    double total = 0.0;
    std::size_t counted = 0;
    int lineNumber = 0;
    std::size_t lineStart = 0;
    // The last line ends at the text's size, which puts lineStart one past it and ends the loop.
    // Empty text is thus one blank line and gives a script with no steps.
    while (lineStart <= text.size()) {
        const std::size_t lineEnd = std::min(text.find('\n', lineStart), text.size());
        std::string_view line = text.substr(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;
        ++lineNumber;
        // Checked before the comment is cut off, so a long comment counts toward the limit too.
        if (line.size() > MaxLineLength)
            throw ScriptError(std::string(sourceName) + ":" + std::to_string(lineNumber) +
                              ": the line is longer than " + std::to_string(MaxLineLength) +
                              " characters");
        line = line.substr(0, line.find('#'));
        std::vector<std::string_view> words = Words(line);
        if (words.empty()) continue;

        const LineReader reader(sourceName, lineNumber, std::move(words));
        const std::string_view name = reader.Name();
        const auto needTouch = [&](bool down) {
            if (touchDown == down) return;
            reader.Fail(Quote(name) + (down ? " without a held touch (press first)"
                                            : " while a touch is held (release it first)"));
        };
        Step step;
        if (name == "wait") {
            reader.ExpectValues(1, "SECONDS");
            step.kind = Step::Kind::Wait;
            step.seconds = reader.Number(1, MaxWaitSeconds);
            steps.push_back(step);
        } else if (name == "frames") {
            reader.ExpectValues(1, "N");
            step.kind = Step::Kind::Frames;
            step.frames = reader.Count(1, MaxWaitFrames);
            steps.push_back(step);
        } else if (name == "press" || name == "tap" || name == "hold") {
            const bool hold = name == "hold";
            reader.ExpectValues(hold ? 3 : 2, hold ? "X Y SECONDS" : "X Y");
            needTouch(false);
            step.kind = Step::Kind::Press;
            step.position = reader.Position(1);
            if (hold) {
                step.hold = true;
                step.seconds = reader.Number(3, MaxWaitSeconds);
            }
            steps.push_back(step);
            if (name == "press") {
                touchDown = true;
            } else {
                // Tap and hold bring their own release, so touchDown stays false and another press
                // may follow directly.
                steps.push_back({.kind = Step::Kind::Release});
            }
        } else if (name == "move") {
            reader.ExpectValues(2, "X Y");
            needTouch(true);
            step.kind = Step::Kind::Move;
            step.position = reader.Position(1);
            steps.push_back(step);
        } else if (name == "release") {
            reader.ExpectValues(0, "");
            needTouch(true);
            step.kind = Step::Kind::Release;
            steps.push_back(step);
            touchDown = false;
        } else {
            reader.Fail("unknown step " + Quote(name));
        }
        // Each press, move and release takes its frame too.
        total = std::accumulate(steps.begin() + static_cast<std::ptrdiff_t>(counted), steps.end(),
                                total, [](double sum, const Step& played) {
                                    // Every step is charged one frame on top of its wait: `hold 40
                                    // 40 1.5` adds 1.5 s + 1/60 s for the press and 1/60 s for its
                                    // release, and `frames 3` adds 4/60 s.
                                    return sum + played.seconds +
                                           static_cast<double>(played.frames + 1) / 60.0;
                                });
        // The next line sums just the steps it adds, so the running total costs one pass over the
        // script.
        counted = steps.size();
        if (total > MaxTotalSeconds)
            reader.Fail("the script plays longer than " +
                        std::to_string(static_cast<int>(MaxTotalSeconds)) + " s by this line");
    }
    return ScriptedInput(std::move(steps));
}

ScriptedInput ScriptedInput::Load(const std::filesystem::path& file) {
    const std::string name = file.string();
    std::error_code error;
    // The error code keeps this check from throwing; a missing path gives false and is reported by
    // the open below.
    if (std::filesystem::is_directory(file, error))
        throw ScriptError(name + ": cannot read the script: it is a folder");
    std::ifstream in(file, std::ios::binary);
    if (!in.is_open())
        throw ScriptError(name + ": cannot read the script (" +
                          std::generic_category().message(errno) + ")");
    // Read with a bound: the file may be a device that never ends.
    std::string text(MaxBytes + 1, '\0');
    // The buffer is one byte larger than the bound, which tells a file of exactly MaxBytes from a
    // larger one. A shorter file sets the fail bit, which is normal here, so only bad() is tested
    // afterwards.
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (in.bad())
        throw ScriptError(name + ": cannot read the script (" +
                          std::generic_category().message(errno) + ")");
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() <= MaxBytes) return Parse(text, name);
    // The lines within the bound are reported first, an over-long one included; the last,
    // cut short, is left out unless it is the only one.
    text.resize(MaxBytes);
    if (const auto lastEnd = text.rfind('\n'); lastEnd != std::string::npos)
        text.resize(lastEnd + 1);
    // Called for the error it may throw; the parsed script is discarded.
    Parse(text, name);
    throw ScriptError(name + ": the script is larger than " + std::to_string(MaxBytes) + " bytes");
}

InputFrame ScriptedInput::Next(const Clock& clock) {
    FrameChange change;
    // Several steps can pass in one frame: a wait that is already over lets the loop go on, so
    // `frames 0` followed by a press presses in the same frame.
    for (;;) {
        if (_waiting == Waiting::Time && !_deadline.Reached(clock)) break;
        if (_waiting == Waiting::Frames && clock.Frame() < _resumeFrame) break;
        // Cleared before the end check, so a script that ends in a wait counts as played only once
        // that wait is over.
        _waiting = Waiting::None;
        if (_next == _steps.size()) break;
        if (Play(_steps[_next++], clock, change)) break;
    }

    InputFrame frame;
    if (_touchDown) {
        frame.touches[0] = {.fingerId = 0, .position = _touchPosition, .phase = change.phase};
        frame.touchCount = 1;
        _pointer = _touchPosition;
    }
    frame.pointer = _pointer;
    frame.primaryDown = change.pressed;
    frame.primaryUp = change.released;
    frame.primaryHeld = _touchDown && !change.released;
    // Cleared last, so the release frame still lists the touch as Ended at its final position.
    if (change.released) _touchDown = false;
    return frame;
}

bool ScriptedInput::Play(const Step& step, const Clock& clock, FrameChange& change) {
    switch (step.kind) {
        case Step::Kind::Wait:
            _deadline = Deadline(clock, step.seconds);
            _waiting = Waiting::Time;
            return false;
        case Step::Kind::Frames:
            // Reached in frame 10, `frames 3` resumes at 13: frames 10, 11 and 12 bring nothing
            // new, and the next step plays in 13.
            _resumeFrame = clock.Frame() + step.frames;
            _waiting = Waiting::Frames;
            return false;
        case Step::Kind::Press:
            // Parsing refuses a press over a held touch, a move or release without one; a
            // step that slips through anyway still takes its frame but changes nothing.
            if (_touchDown) return true;
            _touchDown = true;
            _touchPosition = step.position;
            change = {.phase = TouchPhase::Began, .pressed = true};
            if (step.hold) {
                // The press still takes this frame; the wait set here holds back the Release step
                // that Parse placed after it.
                _deadline = Deadline(clock, step.seconds);
                _waiting = Waiting::Time;
            }
            return true;
        case Step::Kind::Move:
            if (!_touchDown) return true;
            _touchPosition = step.position;
            change.phase = TouchPhase::Moved;
            return true;
        case Step::Kind::Release:
            if (!_touchDown) return true;
            change = {.phase = TouchPhase::Ended, .released = true};
            return true;
    }
    return true;
}

bool ScriptedInput::Finished() const {
    // A script that ends with the touch held never finishes, even after its last step.
    return AllPlayed() && !_touchDown;
}

double ScriptedInput::Duration(float frameSeconds) const {
    // Written as a negated comparison so that NaN is refused too.
    if (!(frameSeconds > 0.0f) || !std::isfinite(frameSeconds))
        throw Misuse("a script's duration needs a positive frame length, not " +
                     std::to_string(frameSeconds) + " s");
    // A fresh run over a copy of the steps leaves this object's own playback where it is.
    ScriptedInput run(_steps);
    Clock clock;
    // Tests the steps and waits rather than Finished, which would loop forever on a script that
    // leaves the touch down.
    while (!run.AllPlayed()) {
        // The clock advances before Next, as the input source contract asks. `tap 40 40` therefore
        // takes two frame lengths, and an empty script none.
        clock.Advance(frameSeconds);
        run.Next(clock);
    }
    return clock.Now();
}

}  // namespace engine
