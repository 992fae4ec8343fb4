#pragma once

#include <tuple>
#include <vector>

#include "engine/render/AnimationStateMachine.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Live.h"
#include "engine/scene/Reflect.h"

namespace engine {
class SceneObject;
}

namespace knitting {

class GameObservables;
class MechanicManager;

// Turns the level's first press into the knitting phase, and plays "COMPLETE" on its own state
// machine when the level completes. Every level begins here: nothing else sets KNIT.
class CharacterController : public engine::Behaviour {
protected:
    void OnCreate() override;
    void OnStart() override;
    // The first-press test. It looks at nothing but the phase and the press: not the interface,
    // not the game state, not the chosen colour.
    void OnUpdate() override;

private:
    friend struct engine::Reflect;
    static constexpr auto Fields() {
        using engine::Field;
        return std::tuple{
            Field("_path", &CharacterController::_path, {.optional = true}),
            Field("_requestImage", &CharacterController::_requestImage, {.optional = true})};
    }
    // "COMPLETE" on the state machine of its own object.
    static void Validate(const CharacterController& character, engine::ContentCheck& check);
    void Construct(GameObservables& gameObservables, MechanicManager& mechanicManager);

    GameObservables* _gameObservables = nullptr;
    MechanicManager* _mechanicManager = nullptr;
    // Authored, but nothing reads them.
    std::vector<engine::Live<engine::SceneObject>> _path;
    engine::Live<engine::SceneObject> _requestImage;
    // The state machine of its own object, taken at creation; none means nothing is played.
    engine::Live<engine::AnimationStateMachine> _animator;
};

}  // namespace knitting
