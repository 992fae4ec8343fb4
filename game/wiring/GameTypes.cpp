/*
 * Fills the registry through which content refers to types by name: the engine's render and
 * interface types, then the game's behaviours and its settings asset. It has to run before content
 * is loaded, because the load is given the filled registry.
 */
#include "game/wiring/GameTypes.h"

#include "engine/content/TypeRegistry.h"
#include "engine/events/EventBus.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"
#include "game/gameplay/CharacterController.h"
#include "game/gameplay/GameAnimationManager.h"
#include "game/gameplay/KnitterRingController.h"
#include "game/gameplay/KnitterRotor.h"
#include "game/gameplay/LevelController.h"
#include "game/gameplay/LevelObject.h"
#include "game/gameplay/SewingMachine.h"
#include "game/interface/ColorButton.h"
#include "game/interface/ObjectButton.h"
#include "game/presentation/Analytics.h"
#include "game/presentation/DisplayShelf.h"
#include "game/presentation/LevelVariants.h"
#include "game/presentation/FixedRatio.h"
#include "game/presentation/TransformMotion.h"
#include "game/state/GameObservables.h"
#include "game/state/GameStateManager.h"
#include "game/state/LevelLoader.h"
#include "game/state/MechanicManager.h"
#include "game/wiring/GameInstaller.h"
#include "game/wiring/GameSettingsInstaller.h"
#include "game/wiring/UIBindInstaller.h"

namespace knitting {

void RegisterGameTypes(engine::TypeRegistry& types) {
    engine::RegisterRenderTypes(types);
    engine::RegisterUiTypes(types);
    // The string is the name that content uses and the template argument is the class behind it.
    // The two are independent, so renaming a class here compiles while content that uses the old
    // name still depends on the string staying as it is.
    types.AddBehaviour<LevelLoader>("LevelLoader");
    types.AddBehaviour<GameInstaller>("GameInstaller");
    // An installer that sits on a scene object, as GameInstaller does, is a behaviour too and is
    // registered as one.
    types.AddBehaviour<UIBindInstaller>("UIBindInstaller");
    types.AddBehaviour<CharacterController>("CharacterController");
    types.AddBehaviour<GameAnimationManager>("GameAnimationManager");
    types.AddBehaviour<KnitterRotor>("KnitterRotor");
    types.AddBehaviour<KnitterRingController>("KnitterRingController");
    types.AddBehaviour<LevelController>("LevelController");
    types.AddBehaviour<LevelObject>("LevelObject");
    types.AddBehaviour<SewingMachine>("SewingMachine");
    types.AddBehaviour<ColorButton>("ColorButton");
    types.AddBehaviour<ObjectButton>("ObjectButton");
    types.AddBehaviour<FixedRatio>("FixedRatio");
    types.AddBehaviour<TransformMotion>("TransformMotion");
    types.AddBehaviour<Analytics>("Analytics");
    types.AddBehaviour<DisplayShelf>("DisplayShelf");
    types.AddBehaviour<LevelVariants>("LevelVariants");
    // The settings installer is no behaviour: it derives from Installer alone and lives in an
    // asset, so it takes its own kind of registration.
    types.AddAssetInstaller<GameSettingsInstaller>("GameSettingsInstaller");
    // The boot scene hands over to it, and every next level and restart loads it again.
    types.RequireScene(1, "the game scene");
}

}  // namespace knitting
