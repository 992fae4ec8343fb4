#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "engine/input/InputSource.h"
#include "engine/time/Clock.h"

namespace engine {

// Replays input written one step a line. It plays one finger (id 0), and the touch feeds the
// primary button too, as a phone's does.
//
//     # `#` starts a comment anywhere on a line; blank lines are ignored.
//     wait 0.5         no new input for 0.5 s of game time
//     frames 3         three frames with no new input
//     press 120 80     the touch goes down at (120, 80): screen pixels, may be fractional
//     move 130 80.5    the held touch moves
//     release          the touch ends
//     tap 40 40        press in this frame, release in the next
//     hold 40 40 1.5   press, stay held 1.5 s, release
//
// Each press, move and release takes its frame: the step after it happens in the next frame.
// A wait begins in the frame it is reached and, like every wait in the game, ends in the first
// later frame whose summed durations reach its length; the next step happens in that frame.
// `frames N` lets N frames pass the same way (`frames 0` none). A hold's wait begins in the
// frame of its press. While the touch is down and no step moves it, it is listed Stationary.
class ScriptedInput : public InputSource {
public:
    // The longest single wait: a longer one is surely a typing slip.
    static constexpr double MaxWaitSeconds = 86400.0;
    static constexpr std::uint64_t MaxWaitFrames = 86400ull * 60ull;
    // Bounds far past any real script, so that neither reading nor playing one is unbounded:
    // the longest line, the largest file, and the longest the whole script may play (its waits,
    // holds and frames, at 60 frames a second).
    static constexpr std::size_t MaxLineLength = 200;
    static constexpr std::size_t MaxBytes = 1 << 20;
    static constexpr double MaxTotalSeconds = MaxWaitSeconds;

    // A bad line throws ScriptError naming `sourceName`, the line number and what is wrong:
    // an unknown step, missing or extra values, a value that is not a decimal number or is
    // negative, a move or release with no touch down, a press with one already down, a line
    // longer than MaxLineLength, or the line that makes the script play longer than
    // MaxTotalSeconds.
    static ScriptedInput Parse(std::string_view text, std::string_view sourceName);
    // A file that cannot be read, or holds more than MaxBytes, throws ScriptError too; so does
    // the first bad line within the bound, which comes first.
    static ScriptedInput Load(const std::filesystem::path& file);

    InputFrame Next(const Clock& clock) override;
    // Every step has been played and no touch is down.
    bool Finished() const override;

    // The game time at which a fresh run of the script has played its last step, when every
    // frame lasts `frameSeconds`, the clock starts at 0 and the script's first frame is the
    // run's first. Running that long plays the whole script. The frame length must be
    // positive (a reported misuse otherwise).
    double Duration(float frameSeconds) const;

private:
    struct Step {
        enum class Kind { Wait, Frames, Press, Move, Release };
        Kind kind = Kind::Wait;
        Vec2 position{0.0f};
        double seconds = 0.0;      // Wait, and a Press that is a hold
        std::uint64_t frames = 0;  // Frames
        bool hold = false;         // a Press whose release waits `seconds`
    };
    enum class Waiting { None, Time, Frames };

    // What the steps played in one frame did to the touch.
    struct FrameChange {
        TouchPhase phase = TouchPhase::Stationary;
        bool pressed = false;
        bool released = false;
    };

    explicit ScriptedInput(std::vector<Step> steps) : _steps(std::move(steps)) {}
    // Plays one step; true when it takes the rest of the frame.
    bool Play(const Step& step, const Clock& clock, FrameChange& change);
    bool AllPlayed() const { return _next == _steps.size() && _waiting == Waiting::None; }

    std::vector<Step> _steps;
    std::size_t _next = 0;
    Waiting _waiting = Waiting::None;
    Deadline _deadline;
    std::uint64_t _resumeFrame = 0;
    bool _touchDown = false;
    Vec2 _touchPosition{0.0f};
    Vec2 _pointer{0.0f};  // stays where the last touch was
};

}  // namespace engine
