/*
 * Shows the first `level` entries of a list and hides the rest, once, at creation: level 2 shows
 * entries 0 and 1, and empty entries are skipped.
 */
#include "game/presentation/DisplayShelf.h"

#include "engine/runtime/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/state/StoredLevel.h"

namespace knitting {

void DisplayShelf::OnCreate() {
    const int level = ReadStoredLevel(GetScene().Runtime().Settings());
    for (int k = 0; k < static_cast<int>(_earlierObjects.size()); ++k)
        if (engine::SceneObject* object = _earlierObjects[static_cast<std::size_t>(k)].Get())
            object->SetActive(k < level);
}

}  // namespace knitting
