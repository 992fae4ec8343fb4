#pragma once

#include <cstdint>
#include <tuple>

#include "engine/math/Color.h"
#include "engine/render/Camera.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Live.h"
#include "engine/scene/Reflect.h"

namespace engine {
class EventBus;
class SceneObject;
}  // namespace engine

namespace knitting {

class MechanicManager;

// The scene behaviour of one level's object: its stitches and its placeable parts. It waits
// inactive until the level flow stages it; its creation callback then subscribes, after every
// other subscriber, so on a shared event its handlers run last.
//
// - Sewing: each SignalSewingEnded shows the next stitch point; once all are shown the phase
//   becomes UI. An undo in SEWING hides the last one shown.
// - Placing: SignalObjectSelected shows that part as a half-transparent guide. While the pointer
//   is held a solid copy of it flies toward the pointer, and once it comes within 0.1 of the
//   guide it snaps on over 0.2 s: SignalObjectPlaced fires at the start of the snap, the part
//   counts at its end, and with every part counted the phase becomes MOVE. An undo in UI takes
//   back the part chosen and not yet placed, or else the last part placed, once; either way the
//   player is back at choosing.
class LevelObject : public engine::Behaviour {
public:
    // The stitch point to sew next, or an empty reference once every one is shown.
    engine::Live<engine::SceneObject> CurrentSewingTarget() const;
    // The placeable parts: the children of the parts' parent, as authored.
    std::int32_t PartCount() const;

protected:
    void OnCreate() override;
    // The drag of the placement copy.
    void OnUpdate() override;

private:
    struct LastSceneObjects {
        engine::Live<engine::SceneObject> target;
        engine::Live<engine::SceneObject> dummy;
    };

    friend struct engine::Reflect;
    static constexpr auto Fields() {
        using engine::Field;
        return std::tuple{
            Field("_baseModel", &LevelObject::_baseModel),
            Field("_sewingModel", &LevelObject::_sewingModel),
            Field("_uiModel", &LevelObject::_uiModel, {.cloned = engine::Cloned::Children}),
            Field("_sewingTarget", &LevelObject::_sewingTarget)};
    }
    // At least one stitch point, and a mesh renderer with a material on every part.
    static void Validate(const LevelObject& levelObject, engine::ContentCheck& check);
    void Construct(engine::EventBus& eventBus, MechanicManager& mechanicManager);

    void UpdateSewing();
    // An index that names no part is ignored.
    void EnableUiModel(std::int32_t index);
    void UndoSewing();
    void UndoUI();
    void DisableObjects();
    // The completion step of a snap. It touches only the counters, so it also lands for a copy
    // that an undo destroyed in mid-snap, and that undo's step back stays balanced.
    void CountPlacedPart();

    engine::EventBus* _eventBus = nullptr;
    MechanicManager* _mechanicManager = nullptr;
    // Never touched here.
    engine::Live<engine::SceneObject> _baseModel;
    // Hidden at creation; nothing shows it again.
    engine::Live<engine::SceneObject> _sewingModel;
    // The parts' parent: its children at creation are the parts, in the order of the level's
    // UIObjectSprites and object buttons. Copies come after them.
    engine::Live<engine::SceneObject> _uiModel;
    // The stitch points' parent: its children in sewing order.
    engine::Live<engine::SceneObject> _sewingTarget;
    // Stitch points shown, which is also the index of the next one.
    std::int32_t _sewingCount = 0;
    std::int32_t _uiModelCount = 0;
    // The number of parts, fixed at creation.
    std::int32_t _uiTargetCount = 0;
    // The chosen placement guide.
    engine::Live<engine::SceneObject> _targetObject;
    // The placement copy on its way to the guide.
    engine::Live<engine::SceneObject> _dummyObject;
    // The chosen part's colour.
    engine::Color _baseColor;
    // The last part placed: its guide and its copy. Emptied when an undo takes it back or the
    // next part is chosen.
    LastSceneObjects _lastSceneObjects;
    engine::Live<engine::Camera> _camera;
};

}  // namespace knitting
