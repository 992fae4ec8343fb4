/*
 * Shows the entry whose index equals the stored level, once, at creation; a level past the list,
 * such as 3 with three entries, hides them all.
 */
#include "game/presentation/LevelVariants.h"

#include "engine/runtime/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/state/StoredLevel.h"

namespace knitting {

void LevelVariants::OnCreate() {
    const int level = ReadStoredLevel(GetScene().Runtime().Settings());
    for (int k = 0; k < static_cast<int>(_variants.size()); ++k)
        if (engine::SceneObject* variant = _variants[static_cast<std::size_t>(k)].Get())
            variant->SetActive(k == level);
}

}  // namespace knitting
