#pragma once

namespace engine {

// The value of a stream whose items carry nothing but the fact that they happened (a frame, a
// fired timer, a click).
struct Unit {
    bool operator==(const Unit&) const = default;
};

}  // namespace engine
