#pragma once

#include "engine/input/InputFrame.h"

namespace engine {

class Clock;

// Where the frames of input come from: a script, a recording, a window.
class InputSource {
public:
    virtual ~InputSource() = default;

    // Called once per frame, after the clock has advanced to that frame.
    virtual InputFrame Next(const Clock& clock) = 0;
    // Nothing more will come: every step has been given and no touch is down.
    virtual bool Finished() const = 0;
};

}  // namespace engine
