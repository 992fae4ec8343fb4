#pragma once

#include <vector>

#include "engine/scene/Live.h"
#include "engine/vibration/HapticType.h"

namespace engine {

class SceneObject;

// How a pattern is played.
struct HapticOptions {
    // On a device that cannot play patterns, vibrate plainly instead of doing nothing.
    bool fallBackToPlainVibration = false;
    bool rumbleControllers = false;
    int controllerId = -1;  // -1: no particular controller
    // The object whose life would carry a pattern that takes time; none runs it by itself.
    Live<SceneObject> host;
};

// The device's vibration. Headless there is no device: each request is recorded, in order, and
// nothing else happens.
class VibrationService {
public:
    struct Request {
        HapticType pattern;
        HapticOptions options;
    };

    // A pattern outside HapticType is a Misuse, and nothing is recorded.
    void Play(HapticType pattern, const HapticOptions& options);

    const std::vector<Request>& Played() const { return _played; }

private:
    std::vector<Request> _played;
};

}  // namespace engine
