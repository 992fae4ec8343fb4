/*
 * Init sets the picture and adds a click listener that announces the selection on the bus before
 * it records and hides the button.
 */
#include "game/interface/ObjectButton.h"

#include "engine/events/EventBus.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "game/interface/UIObjectController.h"
#include "game/state/Signals.h"

namespace knitting {

void ObjectButton::Init(engine::EventBus& eventBus, const engine::Picture* sprite,
                        UIObjectController& uiObjectController) {
    _eventBus = &eventBus;
    if (_objectImage) _objectImage->SetPicture(sprite);
    const engine::Live<engine::Button> button = Object().Get<engine::Button>();
    if (!button) return;
    const engine::Live<ObjectButton> self(*this);
    // Each Init call adds another listener, so a second call would make one click fire the signal
    // twice. The controller is held by reference and must still exist when a click arrives.
    button->AddListener([this, self, &uiObjectController] {
        if (!self) return;
        _eventBus->Fire(SignalObjectSelected(Object().SiblingIndex()));
        // A handler may have destroyed the button meanwhile; then it is no one's last pressed.
        if (!self) return;
        uiObjectController._currentObjectButton = self;
        Object().SetActive(false);
    });
}

}  // namespace knitting
