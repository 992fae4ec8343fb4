/*
 * Converts between PNG files and RGBA pixel buffers through libpng's simplified interface. Each
 * direction keeps the libpng state in a local PngImage, whose destructor releases it on every
 * return, and reports failure as a message, with nullopt meaning success. Reading takes the header
 * first, checks the size, and only then allocates and decodes. WritePicture checks the buffer
 * against the stated size, then hands its pixels to WriteRgbaPng.
 */
#include "engine/content/PictureFile.h"

#include <png.h>

#include <cstring>

namespace engine {

namespace {

// libpng's simplified interface keeps its state in one struct that must be freed on every path.
class PngImage {
public:
    PngImage() {
        // The zeroed struct also lets the destructor run when no read or write was ever begun.
        std::memset(&_image, 0, sizeof(_image));
        _image.version = PNG_IMAGE_VERSION;
    }
    ~PngImage() { png_image_free(&_image); }
    PngImage(const PngImage&) = delete;
    PngImage& operator=(const PngImage&) = delete;

    png_image* operator->() { return &_image; }
    png_image* get() { return &_image; }
    std::string Message() const { return _image.message[0] ? _image.message : "unknown error"; }

private:
    png_image _image;
};

}  // namespace

std::optional<std::string> ReadPicture(const std::filesystem::path& file, Picture& picture) {
    PngImage image;
    if (!png_image_begin_read_from_file(image.get(), file.c_str())) return image.Message();
    const auto width = static_cast<int>(image->width);
    const auto height = static_cast<int>(image->height);
    // Only the header has been read here, so an oversized file is refused before its pixel buffer
    // exists; 4096x4096 needs 64 MiB.
    if (image->width > largestPictureSide || image->height > largestPictureSide)
        return "is " + std::to_string(image->width) + "x" + std::to_string(image->height) +
               " pixels; a picture is at most " + std::to_string(largestPictureSide) + " a side";
    // Must be set before PNG_IMAGE_SIZE, which works out the buffer size from the format.
    image->format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(*image.get()));
    if (!png_image_finish_read(image.get(), nullptr, rgba.data(), 0, nullptr))
        return image.Message();
    picture.width = width;
    picture.height = height;
    picture.rgba = std::move(rgba);
    return std::nullopt;
}

std::optional<std::string> WritePicture(const std::filesystem::path& file, const Picture& picture) {
    // The sign is tested first because a negative side would turn into a huge size_t; a 2x3
    // picture needs 24 bytes.
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.rgba.size() !=
            static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 4)
        return "a picture of " + std::to_string(picture.width) + "x" +
               std::to_string(picture.height) + " pixels needs that many RGBA pixels";
    return WriteRgbaPng(file, picture.width, picture.height, picture.rgba.data(), false);
}

std::optional<std::string> WriteRgbaPng(const std::filesystem::path& file, int width, int height,
                                        const std::uint8_t* rgba, bool fast) {
    PngImage image;
    image->width = static_cast<png_uint_32>(width);
    image->height = static_cast<png_uint_32>(height);
    image->format = PNG_FORMAT_RGBA;
    if (fast) image->flags |= PNG_IMAGE_FLAG_FAST;
    if (!png_image_write_to_file(image.get(), file.c_str(), 0, rgba, 0, nullptr))
        return image.Message();
    return std::nullopt;
}

}  // namespace engine
