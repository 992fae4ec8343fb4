#include "game/wiring/GameTypes.h"

#include "engine/content/TypeRegistry.h"
#include "game/state/LevelLoader.h"
#include "game/wiring/GameInstaller.h"
#include "game/wiring/GameSettingsInstaller.h"
#include "game/wiring/UIBindInstaller.h"

namespace knitting {

void RegisterGameTypes(engine::TypeRegistry& types) {
    types.AddBehaviour<LevelLoader>("LevelLoader");
    types.AddBehaviour<GameInstaller>("GameInstaller");
    types.AddBehaviour<UIBindInstaller>("UIBindInstaller");
    types.AddAssetInstaller<GameSettingsInstaller>("GameSettingsInstaller");
}

}  // namespace knitting
