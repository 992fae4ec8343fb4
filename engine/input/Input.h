#pragma once

#include "engine/input/InputFrame.h"

namespace engine {

class Clock;
class InputSource;

// The input of the current frame. It is sampled once a frame, before any per-frame callback,
// and every query in that frame gets the same answer: two behaviours that both look for a
// press see the same one.
class Input {
public:
    // Null means no input. The current frame keeps its answers; the new source is first asked
    // at the next sample. The source must outlive its use here.
    void SetSource(InputSource* source) { _source = source; }
    InputSource* Source() const { return _source; }
    // Once per frame, after the clock advanced. A source that lists more touches than a frame
    // holds (or fewer than none) is a reported misuse, and the frame then holds no input.
    void Sample(const Clock& clock);

    bool PrimaryButtonDown() const { return _frame.primaryDown; }
    bool PrimaryButtonHeld() const { return _frame.primaryHeld; }
    bool PrimaryButtonUp() const { return _frame.primaryUp; }
    Vec2 PointerPosition() const { return _frame.pointer; }

    int TouchCount() const { return _frame.touchCount; }
    // An index outside 0 to TouchCount() - 1 is a reported misuse.
    const Touch& GetTouch(int index) const;
    const InputFrame& Frame() const { return _frame; }

private:
    InputSource* _source = nullptr;
    InputFrame _frame;
};

}  // namespace engine
