/*
 * Answers two questions about the interface from a scene's touches and its event system; a scene
 * without an event system gives false.
 */
#include "game/state/UIUtilities.h"

#include "engine/input/Input.h"
#include "engine/scene/PointerTargets.h"
#include "engine/scene/Scene.h"

namespace knitting {

bool UIUtilities::IsFingerOverUI(const engine::Scene& scene) {
    const engine::Input& input = scene.Input();
    // Must come before GetTouch(0), which needs a first touch.
    if (input.TouchCount() < 1) return false;
    const engine::PointerTargets* events = scene.InterfaceEvents();
    return events && events->IsPointerOverElement(input.GetTouch(0).fingerId);
}

bool UIUtilities::IsFingerOverObject(const engine::Scene& scene) {
    const engine::PointerTargets* events = scene.InterfaceEvents();
    return events && events->HasSelectedElement();
}

}  // namespace knitting
