#pragma once

#include <cstdint>
#include <ostream>

#include "engine/input/InputSource.h"

namespace engine {

// Passes on the frames of another input source and writes them, frame for frame, as a script
// that ScriptedInput replays to the same frames: its first touch's press, moves and release,
// and `frames N` for the frames between. The source must give at most one of those a frame, as
// PointerQueue does. The last idle frames are written when the recorder goes.
class ScriptRecorder : public InputSource {
public:
    ScriptRecorder(InputSource& source, std::ostream& out);
    ScriptRecorder(const ScriptRecorder&) = delete;
    ScriptRecorder& operator=(const ScriptRecorder&) = delete;
    ~ScriptRecorder() override;

    InputFrame Next(const Clock& clock) override;
    bool Finished() const override { return _source.Finished(); }

private:
    void WriteIdleFrames();

    InputSource& _source;
    std::ostream& _out;
    std::uint64_t _idle = 0;
};

}  // namespace engine
