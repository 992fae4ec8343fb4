#include "game/gameplay/LevelController.h"

#include <memory>
#include <string>

#include "engine/motion/Tweens.h"
#include "engine/reactive/ObservableValue.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/StoredSettings.h"
#include "game/state/GameObservables.h"
#include "game/state/GameStateManager.h"
#include "game/state/MechanicManager.h"
#include "game/state/SettingKey.h"
#include "game/state/StoredLevel.h"

namespace knitting {

using engine::motion::Ease;

void LevelController::Validate(const LevelController& controller, engine::ContentCheck& check) {
    const auto levels = static_cast<std::int32_t>(controller._levelObjects.size());
    const engine::Live<engine::SceneObject>& places = controller._targetObjects;
    if (places) {
        check.Require(places->ChildCount() >= levels, "_targetObjects",
                      "needs a place (a child) for each of the level objects");
        check.Require(places->Parent() != nullptr, "_targetObjects",
                      "needs a parent: the display arrangement that moves to the platform");
    }
    if (controller._controlLevel)
        check.Require(controller._targetLevel >= 0 && controller._targetLevel < levels,
                      "_targetLevel", "the level override needs a level object and a place");
}

void LevelController::CheckLevelTable(const std::vector<LevelData>& levels, std::string_view field,
                                      engine::ContentCheck& check) const {
    const auto partsOf = [this](std::size_t level) {
        const LevelObject* object =
            level < _levelObjects.size() ? _levelObjects[level].Get() : nullptr;
        return object ? object->PartCount() : 0;
    };
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const std::string at = std::string(field) + "/" + std::to_string(i) + "/UIObjectSprites";
        const auto pictures = static_cast<std::int32_t>(levels[i].UIObjectSprites.size());
        if (i < _levelObjects.size())
            check.Require(pictures == partsOf(i), at,
                          "level " + std::to_string(i) + "'s object has " +
                              std::to_string(partsOf(i)) + " parts: one picture per part");
        // An override out of range is reported by the level flow's own rule.
        if (_controlLevel && _targetLevel >= 0 &&
            static_cast<std::size_t>(_targetLevel) < _levelObjects.size())
            check.Require(pictures == partsOf(static_cast<std::size_t>(_targetLevel)), at,
                          "the level override stages level " + std::to_string(_targetLevel) +
                              "'s object, with " +
                              std::to_string(partsOf(static_cast<std::size_t>(_targetLevel))) +
                              " parts, so every level needs one picture per part");
    }
}

void LevelController::Construct(GameObservables& gameObservables, MechanicManager& mechanicManager,
                                GameStateManager& gameStateManager) {
    _gameObservables = &gameObservables;
    _mechanicManager = &mechanicManager;
    _gameStateManager = &gameStateManager;
}

void LevelController::OnCreate() {
    // Tied to nothing: it lasts as long as the level phase, which outlives this behaviour only if
    // its object is destroyed before the scene ends.
    _gameObservables->MechanicStateObservable()
        .Filter([](const MechanicState& state) { return state == MechanicState::SEWING; })
        .Subscribe([this, self = engine::Live<LevelController>(*this)](const MechanicState&) {
            if (self) StartRoutine(Starting());
        });
    _gameObservables->MechanicStateObservable()
        .Filter([](const MechanicState& state) { return state == MechanicState::MOVE; })
        .Subscribe([this](const MechanicState&) { StartRoutine(MoveState()); })
        .AddTo(Object());
}

engine::Routine LevelController::Starting() {
    co_await engine::Wait(0.25f);

    // Choose the level index.
    _levelIndex = _controlLevel ? _targetLevel : ReadStoredLevel(GetScene().Runtime().Settings());

    // Publish the object: a new observable value replaces the field, whatever it held.
    const engine::Live<LevelObject> levelObject = ChosenLevelObject();
    _gameObservables->CurrentLevelObject =
        std::make_unique<engine::ObservableValue<engine::Live<LevelObject>>>(levelObject);

    co_await engine::Wait(0.25f);

    // Pop the object in. Activating it runs its creation callback.
    if (!levelObject) co_return;
    engine::Transform& transform = levelObject->Transform();
    const engine::Vec3 scale = transform.LocalScale();
    transform.SetLocalScale(engine::Vec3{0.0f});
    levelObject->Object().SetActive(true);
    engine::motion::LocalScaleFromTo(transform, engine::Vec3{0.0f}, scale, 0.25f)
        .SetEase(Ease::OutBack);

    co_await engine::Wait(0.5f);

    // Slide the object to its display spot, relative to its parent.
    if (!levelObject) co_return;
    engine::motion::LocalMoveTo(levelObject->Transform(), engine::Vec3{0.0f, 0.0f, -0.2966f}, 0.5f)
        .SetEase(Ease::Linear);
}

engine::Routine LevelController::MoveState() {
    // Switch on the end effect.
    if (_particleEffect) _particleEffect->SetActive(true);

    // Fly the object to its place, read once now. It is not re-parented, so it follows the
    // display arrangement only if it is authored under it.
    const engine::Live<LevelObject> levelObject = ChosenLevelObject();
    engine::SceneObject* place = _targetObjects ? _targetObjects->Child(_levelIndex) : nullptr;
    if (levelObject && place)
        engine::motion::MoveTo(levelObject->Transform(), place->Transform().Position(), 1.5f)
            .SetEase(Ease::Linear);

    co_await engine::Wait(2.0f);

    // Move the display arrangement to the platform: both targets read now, both on the
    // library's default curve.
    engine::SceneObject* arrangement = _targetObjects ? _targetObjects->Parent() : nullptr;
    if (arrangement && _targetPlatform) {
        const engine::Transform& platform = _targetPlatform->Transform();
        engine::motion::MoveTo(arrangement->Transform(), platform.Position(), 2.0f);
        engine::motion::RotateTo(arrangement->Transform(), platform.Rotation(), 1.0f);
    }

    co_await engine::Wait(0.3f);

    _mechanicManager->ChangeState(MechanicState::COMPLETE);

    co_await engine::Wait(2.0f);

    _gameStateManager->ChangeState(GameStates::FinishState);
}

void LevelController::SetLevel() {
    if (!_controlLevel) return;
    GetScene().Runtime().Settings().SetInt(SettingKey::LEVEL, _targetLevel);
}

engine::Live<LevelObject> LevelController::ChosenLevelObject() const {
    if (_levelIndex < 0 || _levelIndex >= static_cast<std::int32_t>(_levelObjects.size()))
        return {};
    return _levelObjects[static_cast<std::size_t>(_levelIndex)];
}

}  // namespace knitting
