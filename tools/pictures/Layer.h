#pragma once

#include <array>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/Picture.h"

namespace tools {

// One flat shape painted over a picture, in pixels from the top left:
//     {"shape": "circle", "center": [x, y], "radius": r, "color": [r, g, b, a]}
//     {"shape": "ring", "center": [x, y], "radius": r, "width": w, "color": ...}
//     {"shape": "rect", "min": [x, y], "max": [x, y], "radius": corner, "color": ...}
//     {"shape": "line", "from": [x, y], "to": [x, y], "width": w, "color": ...}
//     {"shape": "triangle", "points": [[x, y], [x, y], [x, y]], "color": ...}
// Edges are smoothed by sampling each pixel 4 by 4 times.
class Layer {
public:
    // Throws std::runtime_error naming what is wrong.
    explicit Layer(const nlohmann::json& description);

    void PaintOver(engine::Picture& picture) const;

private:
    bool Covers(float x, float y) const;

    std::string _shape;
    std::array<float, 4> _color{};
    std::vector<std::array<float, 2>> _points;
    float _radius = 0;
    float _width = 0;
};

}  // namespace tools
