/*
 * Requests scene index 1 from OnCreate, the index LevelSaveManager also reloads.
 */
#include "game/state/LevelLoader.h"

#include "engine/runtime/Runtime.h"
#include "engine/scene/Scene.h"

namespace knitting {

void LevelLoader::OnCreate() {
    GetScene().Runtime().LoadScene(1);
}

}  // namespace knitting
