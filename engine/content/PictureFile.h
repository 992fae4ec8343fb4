#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/content/Picture.h"

namespace engine {

// The largest picture content may hold on either side, so no file can make a load take
// unbounded memory.
inline constexpr int largestPictureSide = 4096;

// Fills the size and pixels of `picture` from a PNG file of any colour type. On failure says
// what is wrong ("not a PNG file", "is 5000x20 pixels; ...") and leaves the picture as it was.
std::optional<std::string> ReadPicture(const std::filesystem::path& file, Picture& picture);

// Writes `picture` as an 8-bit RGBA PNG file; on failure says why.
std::optional<std::string> WritePicture(const std::filesystem::path& file, const Picture& picture);

// The same for `width` x `height` RGBA pixels, rows from the top. `fast` trades file size for
// speed, for pictures written while a game runs.
std::optional<std::string> WriteRgbaPng(const std::filesystem::path& file, int width, int height,
                                        const std::uint8_t* rgba, bool fast);

}  // namespace engine
