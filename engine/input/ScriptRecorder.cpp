/*
 * Sits between an input source and its consumer, handing frames on unchanged while writing the
 * first touch's changes as script steps. Frames without a change are counted and written as one
 * line before the next step or at destruction.
 */
#include "engine/input/ScriptRecorder.h"

#include <cstdio>

namespace engine {

namespace {

// Enough digits that the script reads back the same float.
void WritePosition(std::ostream& out, const char* step, Vec2 position) {
    char line[96];
    std::snprintf(line, sizeof line, "%s %.9g %.9g\n", step, static_cast<double>(position.x),
                  static_cast<double>(position.y));
    out << line;
}

}  // namespace

ScriptRecorder::ScriptRecorder(InputSource& source, std::ostream& out)
    : _source(source), _out(out) {
    _out << "# recorded input, one step a frame\n";
}

ScriptRecorder::~ScriptRecorder() {
    // Idle frames at the end have no later step to write them out. The source and stream are held
    // by reference and must outlive the recorder.
    WriteIdleFrames();
    _out.flush();
}

InputFrame ScriptRecorder::Next(const Clock& clock) {
    const InputFrame frame = _source.Next(clock);
    if (frame.touchCount == 0 || frame.touches[0].phase == TouchPhase::Stationary) {
        ++_idle;
        return frame;
    }
    // The idle count goes out before the step that ended it, or the replay would play the step too
    // early.
    WriteIdleFrames();
    const Touch& touch = frame.touches[0];
    switch (touch.phase) {
        case TouchPhase::Began:
            WritePosition(_out, "press", touch.position);
            break;
        case TouchPhase::Moved:
            WritePosition(_out, "move", touch.position);
            break;
        case TouchPhase::Ended:
            _out << "release\n";
            break;
        case TouchPhase::Stationary:
            break;
    }
    return frame;
}

void ScriptRecorder::WriteIdleFrames() {
    if (_idle > 0) _out << "frames " << _idle << "\n";
    _idle = 0;
}

}  // namespace engine
