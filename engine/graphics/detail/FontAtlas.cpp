/*
 * Renders a font's characters from First to Last with FreeType and packs them into one
 * single-channel texture. A first pass renders each glyph, records its metrics and chooses its
 * place; a second copies the bitmaps into the atlas and works out texture coordinates. Two passes
 * are needed because the atlas height, which v is divided by, is known only after the last glyph
 * is placed.
 */
#include "engine/graphics/detail/FontAtlas.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace engine::graphics::detail {

namespace {

constexpr int AtlasWidth = 1024;
constexpr int Padding = 1;

struct LibraryDone {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceDone {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};

}  // namespace

FontAtlas::FontAtlas(const std::string& file, int pixelSize) : _file(file), _pixelSize(pixelSize) {
    const auto fail = [&] { return std::runtime_error("cannot read the font '" + file + "'"); };
    FT_Library rawLibrary = nullptr;
    if (FT_Init_FreeType(&rawLibrary)) throw fail();
    std::unique_ptr<FT_LibraryRec_, LibraryDone> library(rawLibrary);
    FT_Face rawFace = nullptr;
    if (FT_New_Face(library.get(), file.c_str(), 0, &rawFace)) throw fail();
    // Declared after the library, so it is destroyed before it; a face must not outlive its
    // library.
    std::unique_ptr<FT_FaceRec_, FaceDone> face(rawFace);
    if (FT_Set_Pixel_Sizes(face.get(), 0, static_cast<FT_UInt>(pixelSize))) throw fail();
    // FreeType gives these metrics in 64ths of a pixel: 1184 becomes 18.5.
    _ascender = static_cast<float>(face->size->metrics.ascender) / 64.0f;
    _lineHeight = static_cast<float>(face->size->metrics.height) / 64.0f;

    // Shelf packing: glyphs left to right in rows as tall as the tallest glyph in them.
    std::vector<std::uint8_t> coverage;
    int x = Padding, y = Padding, rowHeight = 0;
    struct Placed {
        int x, y;
    };
    std::array<Placed, Last - First + 1> placed{};
    // The face has one glyph slot, which the next load overwrites, so each bitmap is copied out.
    std::vector<std::vector<std::uint8_t>> bitmaps(_glyphs.size());
    for (char32_t c = First; c <= Last; ++c) {
        Glyph& glyph = _glyphs[c - First];
        // A character that cannot be rendered is skipped and takes no room; its glyph keeps its
        // initial values.
        if (FT_Load_Char(face.get(), c, FT_LOAD_RENDER)) continue;
        const FT_GlyphSlot slot = face->glyph;
        glyph.width = static_cast<int>(slot->bitmap.width);
        glyph.height = static_cast<int>(slot->bitmap.rows);
        glyph.left = slot->bitmap_left;
        glyph.top = slot->bitmap_top;
        glyph.advance = static_cast<float>(slot->advance.x) / 64.0f;
        std::vector<std::uint8_t>& bitmap = bitmaps[c - First];
        bitmap.resize(static_cast<std::size_t>(glyph.width * glyph.height));
        // Source rows are pitch bytes apart, which may be more than the width, so they are copied
        // one by one into a tight bitmap.
        for (int row = 0; row < glyph.height; ++row)
            std::copy_n(slot->bitmap.buffer + row * slot->bitmap.pitch, glyph.width,
                        bitmap.begin() + row * glyph.width);
        // At x = 1000 a glyph 30 wide would need 1031 columns, so it starts a new row at x = 1,
        // below the tallest glyph of the last row.
        if (x + glyph.width + Padding > AtlasWidth) {
            x = Padding;
            y += rowHeight + Padding;
            rowHeight = 0;
        }
        placed[c - First] = {x, y};
        x += glyph.width + Padding;
        rowHeight = std::max(rowHeight, glyph.height);
    }
    const int height = y + rowHeight + Padding;
    // Zero means no coverage. The empty pixel between glyphs keeps linear filtering from blending
    // in a neighbour's edge.
    coverage.assign(static_cast<std::size_t>(AtlasWidth * height), 0);
    for (std::size_t i = 0; i < _glyphs.size(); ++i) {
        Glyph& glyph = _glyphs[i];
        for (int row = 0; row < glyph.height; ++row)
            std::copy_n(bitmaps[i].begin() + row * glyph.width, glyph.width,
                        coverage.begin() + (placed[i].y + row) * AtlasWidth + placed[i].x);
        // An x of 512 gives u = 0.5. Row 0 of the data is uploaded first, so v0 is the glyph's top
        // edge and v1 its bottom.
        glyph.u0 = static_cast<float>(placed[i].x) / AtlasWidth;
        glyph.u1 = static_cast<float>(placed[i].x + glyph.width) / AtlasWidth;
        glyph.v0 = static_cast<float>(placed[i].y) / static_cast<float>(height);
        glyph.v1 = static_cast<float>(placed[i].y + glyph.height) / static_cast<float>(height);
    }
    _texture = Texture::Make();
    glBindTexture(GL_TEXTURE_2D, _texture.Get());
    // The coverage is one byte a pixel with no padding between rows.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, AtlasWidth, height, 0, GL_RED, GL_UNSIGNED_BYTE,
                 coverage.data());
    // GL's default minifying filter expects mipmaps, and this texture has none.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace engine::graphics::detail
