#pragma once

#include <deque>

#include "engine/input/InputFrame.h"
#include "engine/math/Vector.h"

namespace engine {

// Turns a pointer's events as they come (a mouse's left button, a finger) into one frame of
// input at a time, as one finger (id 0) that also drives the primary button, exactly as a
// script plays it: a frame carries at most one press, one move (the last position of the moves
// in a row) or one release, and what comes after waits for the next frame. So a recording of
// the frames is a script that replays them.
class PointerQueue {
public:
    void Press(Vec2 position) { _events.push_back({Kind::Press, position}); }
    void Move(Vec2 position) { _events.push_back({Kind::Move, position}); }
    void Release() { _events.push_back({Kind::Release, {}}); }

    InputFrame Next();
    bool Down() const { return _down; }

private:
    enum class Kind { Press, Move, Release };
    struct Event {
        Kind kind;
        Vec2 position;
    };

    std::deque<Event> _events;
    bool _down = false;
    Vec2 _position{0.0f};
    Vec2 _pointer{0.0f};
};

}  // namespace engine
