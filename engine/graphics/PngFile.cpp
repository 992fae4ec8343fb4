/*
 * Hands a picture to the shared PNG writer and turns the problem it may return into an exception
 * that names the file.
 */
#include "engine/graphics/PngFile.h"

#include <stdexcept>

#include "engine/content/PictureFile.h"
#include "engine/scene/Misuse.h"

namespace engine::graphics {

void WritePng(const std::filesystem::path& file, const Pixels& pixels) {
    if (const auto problem =
            WriteRgbaPng(file, pixels.width, pixels.height, pixels.rgba.data(), true))
        throw std::runtime_error("cannot write " + Quote(file.string()) + ": " + *problem);
}

}  // namespace engine::graphics
