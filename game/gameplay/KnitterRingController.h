#pragma once

#include <cstdint>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/routines/Routine.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Live.h"
#include "engine/scene/Reflect.h"
#include "game/gameplay/LevelController.h"

namespace engine {
class EventBus;
class SceneObject;
}  // namespace engine

namespace knitting {

class GameObservables;
class MechanicManager;

// The ring stack of the knitting machine, on the machine's own object. Each knit step adds a
// batch of rings in the chosen colour at the front of the stack and moves every ring to its ring
// slot; undo removes the latest batch. When the sixth knit step's run has ended it sets SEWING,
// which nothing else sets, and lifts the machine away.
//
// The children of `_ringParent` are the stack, child 0 in front. Child i of `_dummyRingParent` is
// ring slot i, the place (local position and scale) of the ring at child index i; ring slot 0 is
// also the template every ring is cloned from.
class KnitterRingController : public engine::Behaviour {
public:
    // The knit steps the stack counts now; the sixth run's end with six counted sets SEWING.
    std::int32_t KnitSteps() const { return _count; }
    // The rule that ties the level table, held at `field` of the record being checked, to the
    // stack: the knit steps of each level make no more rings than there are ring slots.
    void CheckLevelTable(const std::vector<LevelController::LevelData>& levels,
                         std::string_view field, engine::ContentCheck& check) const;

protected:
    void OnCreate() override;

private:
    friend struct engine::Reflect;
    static constexpr auto Fields() {
        using engine::Field;
        return std::tuple{Field("_ringParent", &KnitterRingController::_ringParent),
                          Field("_dummyRingParent", &KnitterRingController::_dummyRingParent,
                                {.cloned = engine::Cloned::FirstChild})};
    }
    // Ring slot 0, the template of every ring, carries the renderer a ring's colour goes to.
    static void Validate(const KnitterRingController& controller, engine::ContentCheck& check);
    void Construct(GameObservables& gameObservables, engine::EventBus& eventBus,
                   MechanicManager& mechanicManager,
                   std::vector<LevelController::LevelData>& levelDatas);

    // Counts are tested only when a run ends: SEWING comes at the end of the run that finds six.
    void CheckCount();
    void CreateNewRing();
    // Every ring to the slot of its child index. It stops no earlier animation of a ring, so an
    // undo inside a knit step's 1.5 s leaves that step's animations pulling the older rings on.
    // A ring past the last slot stays where it is.
    void UpdateRings(float duration);
    engine::Routine DisableKnitter();
    // Acts once per knit step: it empties `_lastObjects` before its wait, so a second undo finds
    // nothing, and `_count` never drops below 0.
    engine::Routine DestroyLastRings();

    GameObservables* _gameObservables = nullptr;
    engine::EventBus* _eventBus = nullptr;
    MechanicManager* _mechanicManager = nullptr;
    const std::vector<LevelController::LevelData>* _levelDatas = nullptr;
    engine::Live<engine::SceneObject> _ringParent;
    engine::Live<engine::SceneObject> _dummyRingParent;
    // The latest batch, in the order its rings were made. It refers to rings and owns nothing.
    std::vector<engine::Live<engine::SceneObject>> _lastObjects;
    // The knit steps this stack counts: raised at each step, lowered 0.1 s after an undo that
    // found a batch.
    std::int32_t _count = 0;
    // Only its RingCounts is read.
    LevelController::LevelData _levelData;
};

}  // namespace knitting
