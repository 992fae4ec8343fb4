/*
 * Holds one sampled frame of input and answers queries from it until the next sample replaces it.
 */
#include "engine/input/Input.h"

#include <string>

#include "engine/input/InputSource.h"
#include "engine/scene/Misuse.h"

namespace engine {

void Input::Sample(const Clock& clock) {
    if (!_source) {
        // Without this reset, a removed source's last press would be reported again in later
        // frames.
        _frame = {};
        return;
    }
    _frame = _source->Next(clock);
    if (_frame.touchCount < 0 || _frame.touchCount > InputFrame::MaxTouches) {
        const int count = _frame.touchCount;
        // Cleared before the throw, so a caller that catches it is left with zero touches and
        // GetTouch cannot index past the array.
        _frame = {};
        throw Misuse("the input source listed " + std::to_string(count) +
                     " touches; a frame holds 0 to " + std::to_string(InputFrame::MaxTouches));
    }
}

const Touch& Input::GetTouch(int index) const {
    if (index < 0 || index >= _frame.touchCount)
        throw Misuse("there is no touch " + std::to_string(index) + " in this frame: it has " +
                     std::to_string(_frame.touchCount) +
                     (_frame.touchCount == 1 ? " touch" : " touches") +
                     "; test TouchCount() first");
    return _frame.touches[static_cast<std::size_t>(index)];
}

}  // namespace engine
