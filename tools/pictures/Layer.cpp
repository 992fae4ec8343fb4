/*
 * Turns a JSON shape description into geometry and blends that shape into an RGBA picture. The
 * constructor rejects unknown shape names and fills in the points and sizes the shape uses, which
 * Covers then reads without checking. PaintOver tests sample points inside each pixel with Covers
 * and takes the share that hit as the pixel's coverage. Each layer blends with what the picture
 * already holds, so painting order matters.
 */
#include "tools/pictures/Layer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tools {

namespace {

using Point = std::array<float, 2>;

Point ReadPoint(const nlohmann::json& node) {
    return {node.at(0).get<float>(), node.at(1).get<float>()};
}

// Projects p onto the segment and clamps to its ends, which gives lines round caps. `length` is
// the squared length: with a = (0, 0), b = (4, 0), p = (6, 0), t is 24 / 16, clamped to 1, and the
// distance is 2. When both ends coincide, t is 0 and the line becomes a dot.
float SegmentDistance(Point p, Point a, Point b) {
    const float dx = b[0] - a[0], dy = b[1] - a[1];
    const float length = dx * dx + dy * dy;
    const float t =
        length > 0 ? std::clamp(((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / length, 0.0f, 1.0f) : 0;
    return std::hypot(p[0] - a[0] - t * dx, p[1] - a[1] - t * dy);
}

// Cross product whose sign tells on which side of the line from a to b the point lies; 0 means on
// it.
float Side(Point p, Point a, Point b) {
    return (b[0] - a[0]) * (p[1] - a[1]) - (b[1] - a[1]) * (p[0] - a[0]);
}

}  // namespace

Layer::Layer(const nlohmann::json& description) {
    _shape = description.at("shape").get<std::string>();
    const auto& color = description.at("color");
    for (std::size_t i = 0; i < 4; ++i) _color[i] = color.at(i).get<float>();
    if (_shape == "circle" || _shape == "ring") {
        _points = {ReadPoint(description.at("center"))};
        _radius = description.at("radius").get<float>();
        if (_shape == "ring") _width = description.at("width").get<float>();
    } else if (_shape == "rect") {
        _points = {ReadPoint(description.at("min")), ReadPoint(description.at("max"))};
        _radius = description.value("radius", 0.0f);
    } else if (_shape == "line") {
        _points = {ReadPoint(description.at("from")), ReadPoint(description.at("to"))};
        _width = description.at("width").get<float>();
    } else if (_shape == "triangle") {
        for (const auto& point : description.at("points")) _points.push_back(ReadPoint(point));
        if (_points.size() != 3) throw std::runtime_error("a triangle has three points");
    } else {
        throw std::runtime_error("unknown shape '" + _shape + "'");
    }
}

bool Layer::Covers(float x, float y) const {
    const Point p{x, y};
    if (_shape == "circle") return std::hypot(x - _points[0][0], y - _points[0][1]) <= _radius;
    if (_shape == "ring")
        return std::abs(std::hypot(x - _points[0][0], y - _points[0][1]) - _radius) <= _width / 2;
    if (_shape == "line") return SegmentDistance(p, _points[0], _points[1]) <= _width / 2;
    if (_shape == "triangle") {
        const float a = Side(p, _points[0], _points[1]);
        const float b = Side(p, _points[1], _points[2]);
        const float c = Side(p, _points[2], _points[0]);
        // Accepting either sign lets the corners be listed clockwise or counterclockwise.
        return (a >= 0 && b >= 0 && c >= 0) || (a <= 0 && b <= 0 && c <= 0);
    }
    // A rectangle whose corners are rounded by `_radius`.
    const float cx = (_points[0][0] + _points[1][0]) / 2, cy = (_points[0][1] + _points[1][1]) / 2;
    // How far the point lies beyond the rectangle shrunk by `_radius`, per axis. For 0 to 10 with
    // radius 2, x = 9 gives 4 - 3 = 1. If y is also 9, the distance 1.41 is within 2, while the
    // corner (10, 10) gives 2.83 and is cut off.
    const float qx = std::abs(x - cx) - ((_points[1][0] - _points[0][0]) / 2 - _radius);
    const float qy = std::abs(y - cy) - ((_points[1][1] - _points[0][1]) / 2 - _radius);
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) <=
           _radius;
}

void Layer::PaintOver(engine::Picture& picture) const {
    constexpr int samples = 4;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            int inside = 0;
            for (int sy = 0; sy < samples; ++sy)
                for (int sx = 0; sx < samples; ++sx)
                    inside += Covers(static_cast<float>(x) + (sx + 0.5f) / samples,
                                     static_cast<float>(y) + (sy + 0.5f) / samples);
            // Uncovered pixels keep their exact bytes; on a clear one the division by `out` would
            // be 0 / 0.
            if (inside == 0) continue;
            // Straight alpha, painted over what is there.
            const float alpha = _color[3] * static_cast<float>(inside) / (samples * samples);
            std::uint8_t* pixel =
                &picture
                     .rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) +
                            static_cast<std::size_t>(x)) *
                           4];
            const float below = pixel[3] / 255.0f;
            const float out = alpha + below * (1 - alpha);
            for (int c = 0; c < 3; ++c) {
                // Dividing by `out` removes the alpha weighting again. Opaque red covering 8 of 16
                // samples of a clear pixel gives 0.5 / 0.5 = 1, so red is stored as 255 and alpha
                // as 128.
                const float mixed =
                    (_color[c] * alpha + pixel[c] / 255.0f * below * (1 - alpha)) / out;
                pixel[c] =
                    static_cast<std::uint8_t>(std::lround(std::clamp(mixed, 0.0f, 1.0f) * 255));
            }
            pixel[3] = static_cast<std::uint8_t>(std::lround(out * 255));
        }
    }
}

}  // namespace tools
