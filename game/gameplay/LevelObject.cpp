#include "game/gameplay/LevelObject.h"

#include "engine/events/EventBus.h"
#include "engine/input/Input.h"
#include "engine/math/Vector.h"
#include "engine/motion/Tweens.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Clone.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Clock.h"
#include "game/state/MechanicManager.h"
#include "game/state/Signals.h"

namespace knitting {

namespace {

// The renderer of a part whose material can be read and recoloured, or null.
engine::MeshRenderer* PaintableRenderer(const engine::SceneObject& object) {
    engine::MeshRenderer* renderer = object.Get<engine::MeshRenderer>().Get();
    return renderer && renderer->SharedMaterial() ? renderer : nullptr;
}

engine::Color WithAlpha(engine::Color color, float alpha) {
    return {color.r, color.g, color.b, alpha};
}

// The pieces a part is built from beside its own shape follow its alpha, each in its own colour.
void SetPiecesAlpha(engine::SceneObject& part, float alpha) {
    for (int i = 0; i < part.ChildCount(); ++i) {
        engine::SceneObject& piece = *part.Child(i);
        if (engine::MeshRenderer* renderer = PaintableRenderer(piece)) {
            const engine::Color color = renderer->SharedMaterial()->MainColor();
            renderer->OwnMaterial().SetMainColor(WithAlpha(color, alpha));
        }
        SetPiecesAlpha(piece, alpha);
    }
}

void HideChildren(const engine::Live<engine::SceneObject>& parent) {
    if (!parent) return;
    for (int i = 0; i < parent->ChildCount(); ++i) parent->Child(i)->SetActive(false);
}

}  // namespace

void LevelObject::Validate(const LevelObject& levelObject, engine::ContentCheck& check) {
    if (levelObject._sewingTarget)
        check.Require(levelObject._sewingTarget->ChildCount() >= 1, "_sewingTarget",
                      "needs at least one stitch point (a child)");
    if (levelObject._uiModel) {
        const engine::SceneObject& parts = *levelObject._uiModel;
        check.Require(parts.ChildCount() >= 1, "_uiModel", "needs at least one part (a child)");
        for (int i = 0; i < parts.ChildCount(); ++i)
            check.Require(PaintableRenderer(*parts.Child(i)) != nullptr, "_uiModel",
                          "every part needs a mesh renderer with a material");
    }
}

std::int32_t LevelObject::PartCount() const {
    return _uiModel ? _uiModel->ChildCount() : 0;
}

void LevelObject::Construct(engine::EventBus& eventBus, MechanicManager& mechanicManager) {
    _eventBus = &eventBus;
    _mechanicManager = &mechanicManager;
}

engine::Live<engine::SceneObject> LevelObject::CurrentSewingTarget() const {
    if (!_sewingTarget) return {};
    return engine::Live<engine::SceneObject>(_sewingTarget->Child(_sewingCount));
}

void LevelObject::OnCreate() {
    // The bus outlives this behaviour if its object is destroyed before the scene ends.
    const engine::Live<LevelObject> self(*this);
    _eventBus->Subscribe<SignalSewingEnded>([this, self] {
        if (self) UpdateSewing();
    });
    _eventBus->Subscribe<SignalObjectSelected>([this, self](const SignalObjectSelected& signal) {
        if (self) EnableUiModel(signal.ObjectIndex());
    });
    _eventBus->Subscribe<SignalUndo>([this, self] {
        if (self) UndoSewing();
    });
    _eventBus->Subscribe<SignalUndo>([this, self] {
        if (self) UndoUI();
    });
    _camera = engine::Camera::Main(GetScene());
    _uiTargetCount = PartCount();
    DisableObjects();
}

void LevelObject::UpdateSewing() {
    if (!_sewingTarget) return;
    const int stitchPoints = _sewingTarget->ChildCount();
    if (_sewingCount >= stitchPoints) return;
    _sewingTarget->Child(_sewingCount)->SetActive(true);
    ++_sewingCount;
    if (_sewingCount == stitchPoints) _mechanicManager->ChangeState(MechanicState::UI);
}

void LevelObject::EnableUiModel(std::int32_t index) {
    // Copies follow the parts under the same parent, so only indices below the part total name
    // a part.
    if (!_uiModel || index < 0 || index >= _uiTargetCount) return;
    engine::SceneObject* part = _uiModel->Child(index);
    if (!part) return;
    if (engine::MeshRenderer* renderer = PaintableRenderer(*part)) {
        _baseColor = renderer->SharedMaterial()->MainColor();
        // The renderer's own copy: other objects sharing the material keep their colour.
        renderer->OwnMaterial().SetMainColor(WithAlpha(_baseColor, 0.5f));
    }
    SetPiecesAlpha(*part, 0.5f);
    _targetObject = *part;
    // Choosing the next part ends the undo of the last placement: the strip brings back only the
    // button pressed last, so taking back an earlier part would leave its button hidden for good.
    _lastSceneObjects = {};
    part->SetActive(true);
}

void LevelObject::OnUpdate() {
    const engine::Input& input = GetScene().Input();
    if (!input.PrimaryButtonHeld() || !_targetObject || !_camera) return;
    engine::SceneObject& guide = *_targetObject;

    if (!_dummyObject) {
        engine::SceneObject* parent = guide.Parent();
        if (!parent) return;
        engine::SceneObject& copy = engine::Clone(guide, *parent, _camera->Transform().Position(),
                                                  guide.Transform().Rotation());
        _dummyObject = copy;
        if (engine::MeshRenderer* renderer = PaintableRenderer(copy))
            renderer->OwnMaterial().SetMainColor(WithAlpha(_baseColor, 1.0f));
        SetPiecesAlpha(copy, 1.0f);
    }

    // The target point P, at the guide's depth in front of the camera.
    const engine::Vec2 pointer = input.PointerPosition();
    const float depth = _camera->Transform().Position().z - guide.Transform().Position().z;
    const engine::Vec3 target = _camera->ScreenToWorld(engine::Vec3{pointer.x, pointer.y, depth});

    const engine::Vec3 guidePosition = guide.Transform().Position();

    // Toward P at 10 units per second of game time, never past it.
    engine::Transform& copy = _dummyObject->Transform();
    const engine::Vec3 moved =
        engine::MoveTowards(copy.Position(), target, 10.0f * GetScene().Time().DeltaTime());
    copy.SetPosition(moved);

    if (engine::Distance(moved, guidePosition) < 0.1f) {
        engine::motion::MoveTo(copy, guidePosition, 0.2f)
            .SetEase(engine::motion::Ease::Linear)
            .OnComplete([this, self = engine::Live<LevelObject>(*this)] {
                if (self) CountPlacedPart();
            });
        _lastSceneObjects = {guide, *_dummyObject};
        _eventBus->Fire(SignalObjectPlaced{});
        _targetObject = {};
        _dummyObject = {};
    }
}

void LevelObject::CountPlacedPart() {
    ++_uiModelCount;
    if (_uiModelCount == _uiTargetCount) _mechanicManager->ChangeState(MechanicState::MOVE);
}

void LevelObject::UndoSewing() {
    if (_sewingCount <= 0 || _mechanicManager->GetMechanicState() != MechanicState::SEWING) return;
    --_sewingCount;
    if (!_sewingTarget) return;
    if (engine::SceneObject* stitchPoint = _sewingTarget->Child(_sewingCount))
        stitchPoint->SetActive(false);
}

void LevelObject::UndoUI() {
    if (_mechanicManager->GetMechanicState() != MechanicState::UI) return;
    // A part chosen and not yet placed: the choice is taken back, with any copy on its way, and
    // the player chooses again. Such a copy never counted, so the count stays.
    if (_targetObject) {
        if (_dummyObject) GetScene().Destroy(*_dummyObject);
        _targetObject->SetActive(false);
        _targetObject = {};
        _dummyObject = {};
        return;
    }
    // Otherwise the last placement, once. Its count has landed or will land at the end of its
    // snap, so the step back is always balanced.
    if (!_lastSceneObjects.dummy) return;
    GetScene().Destroy(*_lastSceneObjects.dummy);
    if (_lastSceneObjects.target) _lastSceneObjects.target->SetActive(false);
    _lastSceneObjects = {};
    --_uiModelCount;
}

void LevelObject::DisableObjects() {
    if (_sewingModel) _sewingModel->SetActive(false);
    HideChildren(_sewingTarget);
    HideChildren(_uiModel);
}

}  // namespace knitting
