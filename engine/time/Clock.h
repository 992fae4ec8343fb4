#pragma once

#include <cstdint>

namespace engine {

// Game time of one run. Time is summed in double: a float sum of 1/60 s frames lands waits a
// frame late (2 s would take 121 frames).
class Clock {
public:
    // Starts frame `Frame() + 1` lasting `seconds` of scaled time.
    void Advance(float seconds) {
        _delta = seconds;
        _now += seconds;
        ++_frame;
    }

    double Now() const { return _now; }
    float DeltaTime() const { return _delta; }
    std::uint64_t Frame() const { return _frame; }

private:
    double _now = 0.0;
    float _delta = 0.0f;
    std::uint64_t _frame = 0;
};

// The one rule every wait follows (routines, timers, delayed values, animations): the frame in
// which the wait began never counts, and the wait ends in the first later frame whose summed
// durations reach its length, within a tolerance of 1e-6 s.
class Deadline {
public:
    static constexpr double Tolerance = 1e-6;

    Deadline() = default;
    Deadline(const Clock& clock, double seconds)
        : _startFrame(clock.Frame()), _startTime(clock.Now()), _seconds(seconds) {}

    double Elapsed(const Clock& clock) const {
        return clock.Frame() > _startFrame ? clock.Now() - _startTime : 0.0;
    }
    bool Reached(const Clock& clock) const {
        return clock.Frame() > _startFrame && Elapsed(clock) >= _seconds - Tolerance;
    }
    double Seconds() const { return _seconds; }

private:
    std::uint64_t _startFrame = 0;
    double _startTime = 0.0;
    double _seconds = 0.0;
};

}  // namespace engine
