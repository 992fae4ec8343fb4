#pragma once

#include <filesystem>

#include "engine/graphics/Pixels.h"

namespace engine::graphics {

// Writes a PNG (fast compression: a picture costs more to write than to draw). A file that
// cannot be written throws std::runtime_error naming it.
void WritePng(const std::filesystem::path& file, const Pixels& pixels);

}  // namespace engine::graphics
