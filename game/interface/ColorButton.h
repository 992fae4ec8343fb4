#pragma once

#include <tuple>

#include "engine/math/Color.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Live.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace engine {
class EventBus;
struct Picture;
}  // namespace engine

namespace knitting {

// A colour swatch under the colour picker's panel. A click fires SignalColorSelected with the
// swatch's colour; every pick shows the selected marker of each swatch whose colour equals the
// picked one (by the engine's colour equality) and hides the others'. The markers keep their
// authored state until the first pick.
class ColorButton : public engine::Behaviour {
public:
    // The swatch's colour, and the picture its button's face shows. The colour itself is drawn
    // nowhere. A null picture leaves the face as authored.
    void InitButton(engine::Color color, const engine::Picture* sprite);

protected:
    void OnCreate() override;

private:
    friend struct engine::Reflect;
    static constexpr auto Fields() {
        using engine::Field;
        return std::tuple{Field("_button", &ColorButton::_button),
                          Field("_enabledImage", &ColorButton::_enabledImage)};
    }
    // The button draws its face with an image, which shows the swatch picture.
    static void Validate(const ColorButton& colorButton, engine::ContentCheck& check);
    void Construct(engine::EventBus& eventBus);

    engine::EventBus* _eventBus = nullptr;
    engine::Live<engine::Button> _button;
    // The selected marker; its scene object is shown and hidden.
    engine::Live<engine::Image> _enabledImage;
    // All channels 0, the no-colour value, until InitButton.
    engine::Color _buttonColor;
};

}  // namespace knitting
