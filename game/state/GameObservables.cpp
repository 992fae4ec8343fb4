/*
 * Gathers the chosen colour, the level phase and the game state behind one object. The colour is
 * held here, while the phase and the game state come from the two managers' own observable values,
 * so a change made in a manager reaches subscribers without passing through this class.
 */
#include "game/state/GameObservables.h"

#include "engine/di/TickManager.h"
#include "game/state/MechanicManager.h"

namespace knitting {

GameObservables::GameObservables(engine::di::TickManager& tickManager,
                                 GameStateManager& gameStateManager,
                                 MechanicManager& mechanicManager)
    : _colorTypeRx(engine::Color{0.0f, 0.0f, 0.0f, 0.0f}),
      _tickManager(tickManager),
      _gameStateManager(gameStateManager),
      _mechanicManager(mechanicManager) {}

engine::Stream<engine::Color> GameObservables::ColorTypeObservable() {
    return _colorTypeRx.AsStream();
}

engine::Color GameObservables::GetColorType() const {
    return _colorTypeRx.Value();
}

void GameObservables::ChangeCurrentColorType(engine::Color colorType) {
    _colorTypeRx.Set(colorType);
}

engine::Stream<MechanicState> GameObservables::MechanicStateObservable() {
    return _mechanicManager.MechanicStateValue.AsStream();
}

engine::Stream<GameStates> GameObservables::GameStateObservable() {
    return _gameStateManager.GameStateValue.AsStream();
}

engine::Stream<GameStates> GameObservables::GameStateUpdateObservable() {
    // The state is read when the tick arrives, not when the stream is made, so it is delivered
    // even if unchanged. The lambda holds this, so the object must outlive the subscription.
    return _tickManager.TickStream().Map(
        [this](const engine::Unit&) { return _gameStateManager.GameStateValue.Value(); });
}

}  // namespace knitting
