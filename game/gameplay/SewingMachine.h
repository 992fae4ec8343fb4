#pragma once

#include <optional>

#include "engine/math/Vector.h"
#include "engine/render/AnimationStateMachine.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Live.h"
#include "engine/scene/Reflect.h"

namespace engine {
class EventBus;
}

namespace knitting {

class GameObservables;

// The sewing machine. Its object is active as loaded and hides itself at creation; it shows
// itself 1.5 s into SEWING. Then each press outside the interface moves it in 0.25 s to the
// current level object's next stitch point, where it plays "HIT" and fires SignalSewingEnded. A
// press during a move is lost. At UI it stops taking presses and shrinks away. While shown and
// enabled it answers undo with a 0.1 s glide to the next stitch point; it answers before the
// level object steps its count back, since it subscribed at the scene load.
//
// With no level object published, or none staged, there is no point to go to: no move and no
// glide.
class SewingMachine : public engine::Behaviour {
protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    friend struct engine::Reflect;
    // A first child (its up direction lifts the machine above the stitch point) and a state
    // machine for "HIT".
    static void Validate(const SewingMachine& machine, engine::ContentCheck& check);
    void Construct(GameObservables& gameObservables, engine::EventBus& eventBus);

    void Undo();
    // T: the next stitch point of the current level object, 0.04 along the up direction of the
    // machine's first child. Both are read now.
    std::optional<engine::Vec3> TargetPoint() const;
    void ArriveAtStitch();

    GameObservables* _gameObservables = nullptr;
    engine::EventBus* _eventBus = nullptr;
    // The first one on the machine or its active descendants, found at creation. Without one,
    // no "HIT" plays.
    engine::Live<engine::AnimationStateMachine> _animator;
    bool _isMoving = false;
};

}  // namespace knitting
