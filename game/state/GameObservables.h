#pragma once

#include <memory>

#include "engine/di/Dependencies.h"
#include "engine/math/Color.h"
#include "engine/reactive/ObservableValue.h"
#include "engine/reactive/Stream.h"
#include "engine/scene/Live.h"
#include "game/state/GameStateManager.h"
#include "game/state/MechanicState.h"

namespace engine::di {
class TickManager;
}

namespace knitting {

class LevelObject;
class MechanicManager;

// The shared access point of the gameplay and the interface: the level phase and the game state
// as streams, the chosen colour, and the level object being played.
class GameObservables {
public:
    // The chosen colour: the current one at once, then changes.
    engine::Stream<engine::Color> ColorTypeObservable();
    // All four channels 0 means no colour is chosen.
    engine::Color GetColorType() const;
    void ChangeCurrentColorType(engine::Color colorType);
    engine::Stream<MechanicState> MechanicStateObservable();
    engine::Stream<GameStates> GameStateObservable();
    // A new stream on every call: each tick of the container's tick stream, mapped to the current
    // game state.
    engine::Stream<GameStates> GameStateUpdateObservable();

    // Empty (no observable value at all) until the level flow stages the level's object.
    std::unique_ptr<engine::ObservableValue<engine::Live<LevelObject>>> CurrentLevelObject;

private:
    friend class engine::di::Container;
    using Dependencies =
        engine::di::Dependencies<engine::di::TickManager, GameStateManager, MechanicManager>;
    GameObservables(engine::di::TickManager& tickManager, GameStateManager& gameStateManager,
                    MechanicManager& mechanicManager);

    engine::ObservableValue<engine::Color> _colorTypeRx;
    engine::di::TickManager& _tickManager;
    GameStateManager& _gameStateManager;
    MechanicManager& _mechanicManager;
};

}  // namespace knitting
