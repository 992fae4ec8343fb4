/*
 * A click and its answer both go through the event bus: the button's listener fires
 * SignalColorSelected, and the swatch's own subscription compares the picked colour with the one
 * InitButton stored.
 */
#include "game/interface/ColorButton.h"

#include "engine/events/EventBus.h"
#include "engine/scene/SceneObject.h"
#include "game/state/Signals.h"

namespace knitting {

void ColorButton::Validate(const ColorButton& colorButton, engine::ContentCheck& check) {
    check.Require(colorButton._button && colorButton._button->Face(), "_button",
                  "needs an image to draw its face with, which shows the swatch picture");
}

void ColorButton::Construct(engine::EventBus& eventBus) {
    _eventBus = &eventBus;
}

void ColorButton::InitButton(engine::Color color, const engine::Picture* sprite) {
    _buttonColor = color;
    // The colour is already stored here, so a swatch without a button or picture still matches
    // picks.
    if (!_button || !sprite) return;
    if (const engine::Live<engine::Image> face = _button->Face()) face->SetPicture(sprite);
}

void ColorButton::OnCreate() {
    // The button and the bus may outlive this swatch's behaviour.
    const engine::Live<ColorButton> self(*this);
    if (_button)
        _button->AddListener([this, self] {
            if (self) _eventBus->Fire(SignalColorSelected(_buttonColor));
        });
    _eventBus->Subscribe<SignalColorSelected>([this, self](const SignalColorSelected& signal) {
        // The handle is tested before members are read, as the behaviour may be gone by now.
        if (!self || !_enabledImage) return;
        _enabledImage->Object().SetActive(engine::SameColor(signal.ColorType(), _buttonColor));
    });
}

}  // namespace knitting
