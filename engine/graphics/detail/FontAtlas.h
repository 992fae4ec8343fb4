#pragma once

#include <array>
#include <string>

#include "engine/graphics/detail/GlName.h"

namespace engine::graphics::detail {

// The glyphs of one font at one pixel size, rasterised once with FreeType into a texture of
// coverage values. It holds the Latin-1 range; other characters draw as nothing.
class FontAtlas {
public:
    struct Glyph {
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // in the texture, v from its top row
        int width = 0, height = 0;             // pixels
        int left = 0, top = 0;                 // from the pen on the baseline, y up
        float advance = 0;
    };
    static constexpr char32_t First = 32;
    static constexpr char32_t Last = 255;

    // A font that FreeType cannot read throws std::runtime_error naming the file.
    FontAtlas(const std::string& file, int pixelSize);

    const std::string& File() const { return _file; }
    int PixelSize() const { return _pixelSize; }
    // Null for a character the atlas does not hold.
    const Glyph* Find(char32_t character) const {
        return character >= First && character <= Last ? &_glyphs[character - First] : nullptr;
    }
    float Ascender() const { return _ascender; }
    float LineHeight() const { return _lineHeight; }
    const Texture& Coverage() const { return _texture; }

private:
    std::string _file;
    int _pixelSize = 0;
    std::array<Glyph, Last - First + 1> _glyphs{};
    float _ascender = 0;
    float _lineHeight = 0;
    Texture _texture;
};

}  // namespace engine::graphics::detail
