#pragma once

#include <tuple>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/motion/Animation.h"
#include "engine/motion/Ease.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Reflect.h"

namespace knitting {

// Up to three authored animations of its object, made at the start callback: a move, a
// rotation and a scale change, each on its own duration, easing curve and loops, all at once.
// They pause while the behaviour is disabled or its object inactive, and go on from where they
// stood when it is enabled again. It never ends them; once its object is destroyed they stay
// paused and never touch it again, and they end with the scene.
//
// An anchored move on an object that is no interface element has nothing to move: no move is
// made.
class TransformMotion : public engine::Behaviour {
protected:
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend struct engine::Reflect;
    // Every field is optional: unauthored, every switch is off, every vector and duration 0 and
    // every curve the library's default. A curve is authored as its number in
    // engine::motion::Ease.
    static constexpr auto Fields() {
        using engine::Field;
        constexpr engine::FieldOptions optional{.optional = true};
        return std::tuple{
            Field("_canMove", &TransformMotion::_canMove, optional),
            Field("_canRotate", &TransformMotion::_canRotate, optional),
            Field("_canScale", &TransformMotion::_canScale, optional),
            Field("_isAnchoredMove", &TransformMotion::_isAnchoredMove, optional),
            Field("_canLoopWithReverseMove", &TransformMotion::_canLoopWithReverseMove, optional),
            Field("_endPos", &TransformMotion::_endPos, optional),
            Field("_moveDuration", &TransformMotion::_moveDuration, optional),
            Field("_easeTypeMove", &TransformMotion::_easeTypeMove, optional),
            Field("_canLoopRotation", &TransformMotion::_canLoopRotation, optional),
            Field("_canReverseRotation", &TransformMotion::_canReverseRotation, optional),
            Field("_rotateTo", &TransformMotion::_rotateTo, optional),
            Field("_rotateDuration", &TransformMotion::_rotateDuration, optional),
            Field("_easeTypeRotation", &TransformMotion::_easeTypeRotation, optional),
            Field("_canLoopScale", &TransformMotion::_canLoopScale, optional),
            Field("_scaleTo", &TransformMotion::_scaleTo, optional),
            Field("_scaleDuration", &TransformMotion::_scaleDuration, optional),
            Field("_easeTypeScale", &TransformMotion::_easeTypeScale, optional)};
    }
    // The curves are ones the library knows, so that none fails when the object starts.
    static void Validate(const TransformMotion& motion, engine::ContentCheck& check);

    void SetupMoveTween();
    void SetupRotateTween();
    void SetupScaleTween();

    // Copy the object's current pose into a target. Nothing calls them.
    void SetPositionToGlobalTransform();
    void SetPositionToLocalTransform();
    void SetPositionToAnchoredRect();
    void SetRotationToLocalEuler();
    void SetScaleToLocalScale();

    bool _canMove = false;
    bool _canRotate = false;
    bool _canScale = false;
    // In creation order: move, rotation, scale. Never replaced or cleared.
    std::vector<engine::motion::Animation> _tweenSequence;
    // The move animates the anchored position of the object's interface element, in place of
    // its local position.
    bool _isAnchoredMove = false;
    bool _canLoopWithReverseMove = false;
    // A local position, or an anchored one whose z is ignored.
    engine::Vec3 _endPos{0.0f};
    float _moveDuration = 0.0f;
    engine::motion::Ease _easeTypeMove = engine::motion::Ease::Default;
    bool _canLoopRotation = false;
    bool _canReverseRotation = false;
    // Local Euler angles in degrees, reached without taking the shorter way: (0, 360, 0) from
    // zero is one full turn.
    engine::Vec3 _rotateTo{0.0f};
    float _rotateDuration = 0.0f;
    engine::motion::Ease _easeTypeRotation = engine::motion::Ease::Default;
    bool _canLoopScale = false;
    engine::Vec3 _scaleTo{0.0f};
    float _scaleDuration = 0.0f;
    engine::motion::Ease _easeTypeScale = engine::motion::Ease::Default;
};

}  // namespace knitting
