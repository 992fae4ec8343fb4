/*
 * Draws the interface in two walks over the scene: the first gathers the faces of pressed buttons,
 * the second places each object in its parent's space and draws its images and text. Both kinds of
 * drawing fill the shared _vertices with pixel-space triangles and hand them to Submit, which
 * relies on the program, vertex array and buffer that Draw has bound. Pictures and fonts become
 * textures on first use and are kept for later frames.
 */
#include "engine/graphics/detail/InterfacePass.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/content/Picture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::graphics::detail {

namespace {

// Positions are pixels with y up from the bottom left corner. On a screen 800 wide, x = 200 gives
// 200 / 800 * 2 - 1 = -0.5 in clip space.
constexpr const char* VertexShader = R"(#version 330 core
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
uniform vec2 screen;
out vec2 texel;
void main() {
    texel = uv;
    gl_Position = vec4(position / screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Mode 0 draws a picture, mode 1 glyph coverage. A horizontal fill shows the left part of the
// rect, a radial one the sector clockwise from the top.
constexpr const char* FragmentShader = R"(#version 330 core
in vec2 texel;
uniform sampler2D picture;
uniform vec4 tint;
uniform int mode;
uniform float fill;
uniform int fillMethod;
out vec4 fragColor;
void main() {
    if (fillMethod == 0 && texel.x > fill) discard;
    if (fillMethod == 1) {
        vec2 p = vec2(texel.x - 0.5, 0.5 - texel.y);
        float turn = atan(p.x, p.y) / 6.28318530718;
        if (turn < 0.0) turn += 1.0;
        if (turn > fill) discard;
    }
    vec4 texture = mode == 0 ? texture(picture, texel) : vec4(1.0, 1.0, 1.0, texture(picture, texel).r);
    fragColor = texture * tint;
}
)";

// A pressed button's face is drawn this much darker.
constexpr float PressedShade = 0.7f;
// Upper limit for the size a font is rasterised at; DrawText clamps to it.
constexpr int MaxFontPixels = 256;

// The next character of UTF-8 text; a broken sequence reads as one unknown character.
char32_t NextCharacter(const std::string& text, std::size_t& at) {
    // Plain char may be signed, which would make bytes from 0x80 up negative and break the
    // comparisons below.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at++);
    if (lead < 0x80) return lead;
    // The lead byte tells how many bytes follow it; 0x80 to 0xBF can only continue a sequence, so
    // as a lead it gives -1.
    const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    // `at` is already past the lead byte, so the callers' loops advance even on a bad one.
    // FontAtlas::Find has no glyph for 0xFFFD, so it takes no width and draws nothing.
    if (extra < 0 || at + static_cast<std::size_t>(extra) > text.size()) return 0xFFFD;
    // The mask keeps the lead's payload: 5, 4 or 3 bits for 1, 2 or 3 further bytes. For C3 A9 the
    // lead leaves 3, and (3 << 6) | 0x29 is 0xE9.
    char32_t code = lead & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) code = (code << 6) | (byte(at++) & 0x3F);
    return code;
}

}  // namespace

InterfacePass::InterfacePass() : _program(LinkProgram(VertexShader, FragmentShader)) {
    const GLuint program = _program.Get();
    _screen = glGetUniformLocation(program, "screen");
    _tint = glGetUniformLocation(program, "tint");
    _fill = glGetUniformLocation(program, "fill");
    _fillMethod = glGetUniformLocation(program, "fillMethod");
    _mode = glGetUniformLocation(program, "mode");
    // The vertex array records the attribute layout together with the buffer bound at each
    // glVertexAttribPointer call, so the buffer must be bound first.
    glBindVertexArray(_vertexArray.Get());
    glBindBuffer(GL_ARRAY_BUFFER, _buffer.Get());
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    glBindVertexArray(0);
    // Stands in for a picture without pixels: white times the tint is the plain tint colour.
    const unsigned char white[4] = {255, 255, 255, 255};
    _white = MakeTexture(1, 1, white);
}

void InterfacePass::Draw(const Scene& scene, DrawStats& stats) {
    // The list holds raw pointers, good for this one call, and is filled before the second walk
    // because a face may come earlier in the scene than its button.
    _pressedFaces.clear();
    if (const auto* events = dynamic_cast<const EventSystem*>(scene.InterfaceEvents()))
        for (const auto& root : scene.Roots()) FindPressedFaces(*root, *events);
    glUseProgram(_program.Get());
    const ScreenSize& screen = scene.Screen();
    glUniform2f(_screen, static_cast<float>(screen.width), static_cast<float>(screen.height));
    // With no depth test, a later draw covers an earlier one. The blend factors are those already
    // set in the GL state.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(_vertexArray.Get());
    // The GL_ARRAY_BUFFER binding is not part of the vertex array, and Submit's glBufferData needs
    // it.
    glBindBuffer(GL_ARRAY_BUFFER, _buffer.Get());
    const LayoutSpace space = RectTransform::ScreenSpace(scene);
    for (const auto& root : scene.Roots()) Visit(*root, space, stats);
    glBindVertexArray(0);
}

void InterfacePass::FindPressedFaces(const SceneObject& object, const EventSystem& events) {
    // An inactive or dead object ends the walk for its whole subtree, so a button below it darkens
    // nothing.
    if (!object.ActiveSelf() || !object.Alive()) return;
    for (const auto& behaviour : object.Behaviours())
        if (const auto* button = dynamic_cast<const Button*>(behaviour.get());
            button && button->Enabled() && events.IsPressed(*button))
            if (const Live<Image> face = button->Face()) _pressedFaces.push_back(face.Get());
    for (int i = 0; i < object.ChildCount(); ++i) FindPressedFaces(*object.Child(i), events);
}

// Only reached through active parents, as the event system walks the interface.
void InterfacePass::Visit(const SceneObject& object, const LayoutSpace& parent, DrawStats& stats) {
    if (!object.ActiveSelf() || !object.Alive()) return;
    const std::optional<LayoutSpace> placed = RectTransform::Place(object, parent);
    // An object without a placement of its own draws nothing, but its children are still laid out
    // in the space it was given.
    const LayoutSpace& space = placed ? *placed : parent;
    if (placed)
        for (const auto& behaviour : object.Behaviours()) {
            if (!behaviour->Enabled()) continue;
            if (const auto* image = dynamic_cast<const Image*>(behaviour.get()))
                DrawImage(*image, space.rect, stats);
            else if (const auto* text = dynamic_cast<const Text*>(behaviour.get()))
                DrawText(*text, space, stats);
        }
    // Children come after the object's own behaviours and so appear on top of them.
    for (int i = 0; i < object.ChildCount(); ++i) Visit(*object.Child(i), space, stats);
}

void InterfacePass::DrawImage(const Image& image, const Rect& rect, DrawStats& stats) {
    if (image.FillAmount() <= 0.0f) return;
    Color tint = image.GetColor();
    if (std::find(_pressedFaces.begin(), _pressedFaces.end(), &image) != _pressedFaces.end()) {
        tint.r *= PressedShade;
        tint.g *= PressedShade;
        tint.b *= PressedShade;
    }
    _vertices.clear();
    // Clockwise from the top left. Screen y grows upwards while v grows downwards, so the rect's
    // max.y goes with v = 0, the picture's top row.
    const Vertex corners[4] = {{{rect.min.x, rect.max.y}, {0, 0}},
                               {{rect.max.x, rect.max.y}, {1, 0}},
                               {{rect.max.x, rect.min.y}, {1, 1}},
                               {{rect.min.x, rect.min.y}, {0, 1}}};
    for (const int corner : {0, 1, 2, 0, 2, 3}) _vertices.push_back(corners[corner]);
    // Method -1 matches neither fill test in the shader, so the whole rect shows. With a fill of
    // 0.25, method 0 keeps the left quarter and method 1 the sector from the top round to the
    // right.
    const int method = image.FillAmount() >= 1.0f                  ? -1
                       : image.FillMethod() == Image::Fill::Radial ? 1
                                                                   : 0;
    Submit(TextureOf(image.Picture()).Get(), 0, tint, image.FillAmount(), method, stats);
}

void InterfacePass::DrawText(const Text& text, const LayoutSpace& space, DrawStats& stats) {
    if (text.GetText().empty()) return;
    // The layout scale goes into the raster size, so glyphs are drawn one texel to a pixel instead
    // of being stretched: size 20 at scale 1.5 uses a 30 pixel atlas.
    const int pixels =
        std::clamp(static_cast<int>(std::lround(text.FontSize() * space.scale)), 1, MaxFontPixels);
    const FontAtlas& font = Font(text.Font(), pixels);
    const std::string& string = text.GetText();
    // Lines centred one under the other, the block centred in the rect.
    const int lines = 1 + static_cast<int>(std::count(string.begin(), string.end(), '\n'));
    const Vec2 centre = space.rect.Center();
    // Half the block above the centre is its top edge, and the ascender below that is the first
    // baseline. With centre 100, two lines of height 20 and ascender 15, the baselines are 105 and
    // 85.
    float baseline =
        centre.y + 0.5f * font.LineHeight() * static_cast<float>(lines) - font.Ascender();
    _vertices.clear();
    std::size_t at = 0;
    // `<=` lets text that ends in a newline have its empty last line, in step with the count
    // above; `at` then becomes size + 1 and the loop ends.
    while (at <= string.size()) {
        std::size_t end = string.find('\n', at);
        if (end == std::string::npos) end = string.size();
        float width = 0.0f;
        for (std::size_t i = at; i < end;)
            if (const auto* glyph = font.Find(NextCharacter(string, i))) width += glyph->advance;
        // A whole-pixel start keeps linear sampling from blurring the glyphs.
        float pen = std::round(centre.x - 0.5f * width);
        for (std::size_t i = at; i < end;) {
            const FontAtlas::Glyph* glyph = font.Find(NextCharacter(string, i));
            if (!glyph) continue;
            const float x0 = pen + static_cast<float>(glyph->left);
            // Rounded for drawing only; `baseline` itself keeps its fraction so that errors do not
            // add up. From 100 with line height 18.4 the lines sit at 100, 82 and 63, where
            // rounding at each step would give 64.
            const float y1 = std::round(baseline) + static_cast<float>(glyph->top);
            const float x1 = x0 + static_cast<float>(glyph->width);
            const float y0 = y1 - static_cast<float>(glyph->height);
            const Vertex corners[4] = {{{x0, y1}, {glyph->u0, glyph->v0}},
                                       {{x1, y1}, {glyph->u1, glyph->v0}},
                                       {{x1, y0}, {glyph->u1, glyph->v1}},
                                       {{x0, y0}, {glyph->u0, glyph->v1}}};
            // A glyph without pixels, such as a space, adds no triangles but still moves the pen.
            if (glyph->width > 0)
                for (const int corner : {0, 1, 2, 0, 2, 3}) _vertices.push_back(corners[corner]);
            pen += glyph->advance;
        }
        baseline -= font.LineHeight();
        at = end + 1;
    }
    // The whole text goes out in one draw call, since its glyphs share one atlas texture. Text of
    // spaces alone leaves nothing to submit.
    if (!_vertices.empty()) Submit(font.Coverage().Get(), 1, text.GetColor(), 1.0f, -1, stats);
}

void InterfacePass::Submit(GLuint texture, int mode, Color tint, float fill, int fillMethod,
                           DrawStats& stats) {
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform4f(_tint, tint.r, tint.g, tint.b, tint.a);
    glUniform1i(_mode, mode);
    glUniform1f(_fill, fill);
    glUniform1i(_fillMethod, fillMethod);
    // Replaces the buffer's whole contents; draws already issued keep the data they were given.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertices.size() * sizeof(Vertex)),
                 _vertices.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(_vertices.size()));
    ++stats.drawCalls;
    stats.triangles += static_cast<int>(_vertices.size() / 3);
}

const Texture& InterfacePass::TextureOf(const Picture* picture) {
    // The byte count must match exactly, or glTexImage2D would read past the pixels; a 2 by 3
    // picture needs 24. The product is taken in size_t so that large sizes do not overflow int.
    const bool hasPixels = picture && picture->width > 0 && picture->height > 0 &&
                           picture->rgba.size() == static_cast<std::size_t>(picture->width) *
                                                       static_cast<std::size_t>(picture->height) *
                                                       4;
    if (!hasPixels) return _white;
    // Keyed by address and uploaded once, so a picture must keep its address and its pixels while
    // this pass uses it.
    auto found = _pictures.find(picture);
    if (found == _pictures.end())
        found = _pictures
                    .emplace(picture,
                             MakeTexture(picture->width, picture->height, picture->rgba.data()))
                    .first;
    return found->second;
}

const FontAtlas& InterfacePass::Font(const std::string& file, int pixelSize) {
    for (const auto& font : _fonts)
        if (font->PixelSize() == pixelSize && font->File() == file) return *font;
    // Each atlas sits behind its own pointer, so references handed out earlier survive growth of
    // the vector. If the font cannot be read, the constructor throws before anything is added.
    _fonts.push_back(std::make_unique<FontAtlas>(file, pixelSize));
    return *_fonts.back();
}

}  // namespace engine::graphics::detail
