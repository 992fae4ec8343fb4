#include "game/gameplay/KnitterRingController.h"

#include <string>

#include "engine/events/EventBus.h"
#include "engine/motion/Tweens.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Clone.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/state/GameObservables.h"
#include "game/state/MechanicManager.h"
#include "game/state/Signals.h"
#include "game/state/StoredLevel.h"

namespace knitting {

namespace {

// The rings knit step `step` adds. A step at or past the end of the table adds none: a press in
// the 0.05 s between the sixth run's end and SEWING starts a seventh.
std::int32_t RingCountAt(const std::vector<std::int32_t>& ringCounts, std::int32_t step) {
    if (step < 0 || static_cast<std::size_t>(step) >= ringCounts.size()) return 0;
    return ringCounts[static_cast<std::size_t>(step)];
}

}  // namespace

void KnitterRingController::Validate(const KnitterRingController& controller,
                                     engine::ContentCheck& check) {
    const engine::SceneObject* ringSlot =
        controller._dummyRingParent ? controller._dummyRingParent->Child(0) : nullptr;
    const engine::Live<engine::MeshRenderer> renderer =
        ringSlot ? ringSlot->Get<engine::MeshRenderer>() : engine::Live<engine::MeshRenderer>{};
    check.Require(renderer && renderer->SharedMaterial(), "_dummyRingParent",
                  "ring slot 0, the template of every ring, needs a mesh renderer with a "
                  "material: each ring takes its colour there");
}

void KnitterRingController::CheckLevelTable(const std::vector<LevelController::LevelData>& levels,
                                            std::string_view field,
                                            engine::ContentCheck& check) const {
    const std::int64_t slots = _dummyRingParent ? _dummyRingParent->ChildCount() : 0;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        // Wide, so that no authored count can overflow the sum.
        std::int64_t rings = 0;
        for (const std::int32_t count : levels[i].RingCounts) rings += count;
        check.Require(rings <= slots, std::string(field) + "/" + std::to_string(i) + "/RingCounts",
                      "the knit steps make " + std::to_string(rings) + " rings, more than the " +
                          std::to_string(slots) + " ring slots");
    }
}

void KnitterRingController::Construct(GameObservables& gameObservables, engine::EventBus& eventBus,
                                      MechanicManager& mechanicManager,
                                      std::vector<LevelController::LevelData>& levelDatas) {
    _gameObservables = &gameObservables;
    _eventBus = &eventBus;
    _mechanicManager = &mechanicManager;
    _levelDatas = &levelDatas;
}

void KnitterRingController::OnCreate() {
    const int level = ReadStoredLevel(GetScene().Runtime().Settings());
    if (static_cast<std::size_t>(level) < _levelDatas->size())
        _levelData = (*_levelDatas)[static_cast<std::size_t>(level)];

    // The bus outlives this behaviour if its object is destroyed before the scene ends.
    const engine::Live<KnitterRingController> self(*this);
    _eventBus->Subscribe<SignalMovementStarted>([this, self] {
        if (!self) return;
        _lastObjects.clear();
        // Raised before the entry is read.
        const std::int32_t step = _count;
        _count += 1;
        const std::int32_t n = RingCountAt(_levelData.RingCounts, step);
        for (std::int32_t i = 0; i < n; ++i) CreateNewRing();
        UpdateRings(1.5f);
    });
    _eventBus->Subscribe<SignalMovementEnded>([this, self] {
        if (self) CheckCount();
    });
    _eventBus->Subscribe<SignalUndo>([this, self] {
        if (self) StartRoutine(DestroyLastRings());
    });
}

void KnitterRingController::CheckCount() {
    if (_count == 6) StartRoutine(DisableKnitter());
}

void KnitterRingController::CreateNewRing() {
    engine::SceneObject* ringSlot = _dummyRingParent ? _dummyRingParent->Child(0) : nullptr;
    if (!ringSlot || !_ringParent) return;
    engine::SceneObject& ring = engine::Clone(*ringSlot, *_ringParent, engine::Vec3{0.0f},
                                              ringSlot->Transform().Rotation());
    ring.Transform().SetLocalPosition({0.0f, 0.0f, 0.00308f});
    // Its own material: a later colour never reaches a ring that already exists.
    if (const auto renderer = ring.Get<engine::MeshRenderer>())
        renderer->OwnMaterial().SetMainColor(_gameObservables->GetColorType());
    ring.Transform().SetLocalScale({1.17f, 1.17f, 0.0f});
    ring.SetSiblingIndex(0);
    ring.SetActive(true);
    _lastObjects.emplace_back(ring);
}

void KnitterRingController::UpdateRings(float duration) {
    if (!_ringParent || !_dummyRingParent) return;
    // The child count is read anew on each pass.
    for (int i = 0; i < _ringParent->ChildCount(); ++i) {
        const engine::SceneObject* ringSlot = _dummyRingParent->Child(i);
        if (!ringSlot) break;
        engine::Transform& ring = _ringParent->Child(i)->Transform();
        engine::motion::LocalScaleTo(ring, ringSlot->Transform().LocalScale(), duration)
            .SetEase(engine::motion::Ease::Linear);
        engine::motion::LocalMoveTo(ring, ringSlot->Transform().LocalPosition(), duration)
            .SetEase(engine::motion::Ease::Linear);
    }
}

engine::Routine KnitterRingController::DisableKnitter() {
    co_await engine::Wait(0.05f);
    _mechanicManager->ChangeState(MechanicState::SEWING);
    co_await engine::Wait(0.2f);
    // The library's default curve; the routine does not wait for the lift. The machine stays
    // active up there, its subscriptions in force.
    engine::motion::MoveYTo(Transform(), 5.0f, 2.0f);
}

engine::Routine KnitterRingController::DestroyLastRings() {
    if (_lastObjects.empty()) co_return;
    // Destruction takes effect at the end of this frame, so the rings have left the ring parent
    // by the re-layout.
    for (const engine::Live<engine::SceneObject>& ring : _lastObjects)
        if (ring) GetScene().Destroy(*ring);
    _lastObjects.clear();
    co_await engine::Wait(0.1f);
    UpdateRings(0.0f);
    _count -= 1;
}

}  // namespace knitting
