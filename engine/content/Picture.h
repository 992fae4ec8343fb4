#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// A named picture of the settings asset, loaded from `pictures/<id>.png` in the content folder.
// Interface images hold a pointer to one, which stays valid for the whole run.
struct Picture {
    Picture(std::string name = {}) : id(std::move(name)) {}

    std::string id;
    int width = 0;
    int height = 0;
    // Straight (not premultiplied) RGBA, 8 bits a channel, rows from the top of the picture.
    std::vector<std::uint8_t> rgba;
};

}  // namespace engine
