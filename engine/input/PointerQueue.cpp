/*
 * Queued pointer events are drained one frame at a time: Next consumes events until one settles
 * the frame, then builds the frame from the touch state kept between calls. Press, Move, Move,
 * Release comes out as three frames: Began, Moved at the second position, Ended.
 */
#include "engine/input/PointerQueue.h"

namespace engine {

InputFrame PointerQueue::Next() {
    TouchPhase phase = TouchPhase::Stationary;
    bool pressed = false, released = false;
    while (!_events.empty()) {
        const Event event = _events.front();
        if (event.kind == Kind::Move) {
            _events.pop_front();
            // Moves with no press before them are dropped, so the reported pointer stays where the
            // last touch was.
            if (!_down) continue;
            _position = event.position;
            phase = TouchPhase::Moved;
            continue;
        }
        // A press or a release over the state it would make changes nothing.
        if ((event.kind == Kind::Press) == _down) {
            _events.pop_front();
            continue;
        }
        // A move already took this frame.
        if (phase == TouchPhase::Moved) break;
        _events.pop_front();
        if (event.kind == Kind::Press) {
            _down = true;
            _position = event.position;
            phase = TouchPhase::Began;
            pressed = true;
        } else {
            phase = TouchPhase::Ended;
            released = true;
        }
        break;
    }

    InputFrame frame;
    if (_down) {
        frame.touches[0] = {.fingerId = 0, .position = _position, .phase = phase};
        frame.touchCount = 1;
        _pointer = _position;
    }
    frame.pointer = _pointer;
    frame.primaryDown = pressed;
    frame.primaryUp = released;
    frame.primaryHeld = _down && !released;
    // Cleared after the frame is filled, so the release frame still lists its touch.
    if (released) _down = false;
    return frame;
}

}  // namespace engine
