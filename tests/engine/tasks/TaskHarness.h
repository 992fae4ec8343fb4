#pragma once

#include <string>
#include <vector>

#include "engine/tasks/DelayScheduler.h"
#include "engine/tasks/FireAndForget.h"
#include "engine/time/Clock.h"

namespace engine::testing_tasks {

// A clock and the delays of one scene, stepped the way the runtime steps them.
struct FrameLoop {
    void Frame(float seconds = 1.0f / 60.0f) {
        clock.Advance(seconds);
        delays.Advance();
    }
    void Frames(int count, float seconds = 1.0f / 60.0f) {
        for (int i = 0; i < count; ++i) Frame(seconds);
    }

    Clock clock;
    DelayScheduler delays{clock};
};

// Counts live instances, to show that coroutine frames are released.
struct Counted {
    explicit Counted(int& live) : _live(live) { ++_live; }
    Counted(const Counted&) = delete;
    Counted& operator=(const Counted&) = delete;
    ~Counted() { --_live; }
    int& _live;
};

// Collects unobserved failures while it lives, then restores the default reporter.
class FailureRecorder {
public:
    FailureRecorder() {
        SetUnobservedFailureReporter([this](const std::string& line) { lines.push_back(line); });
    }
    FailureRecorder(const FailureRecorder&) = delete;
    FailureRecorder& operator=(const FailureRecorder&) = delete;
    ~FailureRecorder() { SetUnobservedFailureReporter({}); }

    std::vector<std::string> lines;
};

}  // namespace engine::testing_tasks
