#pragma once

#include <string>
#include <tuple>

#include "engine/math/Color.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Reflect.h"

namespace engine {

// A label of the interface, drawn centred in its element's rect.
//
// Authored, all optional: "text"; "font", the absolute path of a TrueType or OpenType file
// (default DejaVu Sans), which must be readable at load; "fontSize" in canvas units; "color".
class Text : public Behaviour {
public:
    static constexpr const char* DefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    const std::string& GetText() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }

    const std::string& Font() const { return _font; }
    float FontSize() const { return _fontSize; }
    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }

private:
    friend struct engine::Reflect;
    static constexpr auto Fields() {
        constexpr FieldOptions optional{.optional = true};
        return std::tuple{
            Field("text", &Text::_text, optional), Field("font", &Text::_font, optional),
            Field("fontSize", &Text::_fontSize, optional), Field("color", &Text::_color, optional)};
    }
    static void Validate(const Text& text, ContentCheck& check);

    std::string _text;
    std::string _font = DefaultFont;
    float _fontSize = 48.0f;
    Color _color{0.15f, 0.15f, 0.2f, 1.0f};
};

}  // namespace engine
