/*
 * Stores the game observables it is handed; its start and trigger methods are empty.
 */
#include "game/presentation/Analytics.h"

namespace knitting {

void Analytics::Construct(GameObservables& gameObservables) {
    _gameObservables = &gameObservables;
}

void Analytics::OnStart() {}

void Analytics::TriggerAnalytic(GameStateManager::GameStates) {}

}  // namespace knitting
