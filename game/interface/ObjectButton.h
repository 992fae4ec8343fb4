#pragma once

#include <tuple>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Live.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Image.h"

namespace engine {
class EventBus;
struct Picture;
}  // namespace engine

namespace knitting {

class UIObjectController;

// The root of an object button, made by plain cloning of the strip's template: nothing is
// injected, and the bus arrives through Init. A click fires SignalObjectSelected with the
// button's sibling index, read at the click, then records the button as the strip's last pressed
// one and hides it.
class ObjectButton : public engine::Behaviour {
public:
    // Once, right after the button is made. The button on this object takes the click; without
    // one the object button cannot be pressed.
    void Init(engine::EventBus& eventBus, const engine::Picture* sprite,
              UIObjectController& uiObjectController);

private:
    friend struct engine::Reflect;
    static constexpr auto Fields() {
        return std::tuple{engine::Field("_objectImage", &ObjectButton::_objectImage)};
    }

    // Shows the part's picture.
    engine::Live<engine::Image> _objectImage;
    engine::EventBus* _eventBus = nullptr;
};

}  // namespace knitting
