#pragma once

#include <cstdint>
#include <vector>

namespace engine::graphics {

// A drawn picture: RGBA, 8 bits a channel, rows from the top of the screen.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    // (x, y) from the bottom left, as the screen's own coordinates run.
    const std::uint8_t* At(int x, int y) const {
        return rgba.data() + (static_cast<std::size_t>(height - 1 - y) * width + x) * 4;
    }
    bool operator==(const Pixels&) const = default;
};

}  // namespace engine::graphics
