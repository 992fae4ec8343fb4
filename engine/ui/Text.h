#pragma once

#include <string>
#include <tuple>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Reflect.h"

namespace engine {

// A label of the interface. Headless, its text is all there is to it.
class Text : public Behaviour {
public:
    const std::string& GetText() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }

private:
    friend struct engine::Reflect;
    static constexpr auto Fields() {
        return std::tuple{Field("text", &Text::_text, {.optional = true})};
    }

    std::string _text;
};

}  // namespace engine
