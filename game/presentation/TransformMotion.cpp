/*
 * Builds the switched-on tweens in OnStart and keeps their handles in _tweenSequence, the list
 * through which OnEnable, OnDisable and OnDestroy play or pause them. Each setup method checks its
 * switch, creates the tween, applies its curve and loops, and adds it to the list. Validate checks
 * the authored curve numbers, while the methods that copy the current pose overwrite the authored
 * targets.
 */
#include "game/presentation/TransformMotion.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/motion/Tweens.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/AnchoredTweens.h"
#include "engine/ui/RectTransform.h"

namespace knitting {

using engine::motion::Ease;
using engine::motion::LoopType;

namespace {

constexpr int Endless = -1;

void RequireKnownCurve(Ease ease, std::string_view field, engine::ContentCheck& check) {
    // Both ends are accepted, and the message takes its numbers from the same two enumerators, so
    // the two cannot disagree.
    check.Require(ease >= Ease::Default && ease <= Ease::InOutFlash, field,
                  "an easing curve is a number from " +
                      std::to_string(static_cast<std::int32_t>(Ease::Default)) + " to " +
                      std::to_string(static_cast<std::int32_t>(Ease::InOutFlash)) +
                      " (engine::motion::Ease)");
}

}  // namespace

void TransformMotion::Validate(const TransformMotion& motion, engine::ContentCheck& check) {
    RequireKnownCurve(motion._easeTypeMove, "_easeTypeMove", check);
    RequireKnownCurve(motion._easeTypeRotation, "_easeTypeRotation", check);
    RequireKnownCurve(motion._easeTypeScale, "_easeTypeScale", check);
}

void TransformMotion::OnStart() {
    SetupMoveTween();
    SetupRotateTween();
    SetupScaleTween();
}

// The first enable comes before the start callback, when the list is still empty.
void TransformMotion::OnEnable() {
    for (engine::motion::Animation& tween : _tweenSequence) tween.Play();
}

void TransformMotion::OnDisable() {
    for (engine::motion::Animation& tween : _tweenSequence) tween.Pause();
}

void TransformMotion::OnDestroy() {
    for (engine::motion::Animation& tween : _tweenSequence) tween.Pause();
}

void TransformMotion::SetupMoveTween() {
    if (!_canMove) return;
    engine::motion::Animation move;
    if (_isAnchoredMove) {
        const engine::Live<engine::RectTransform> rect = Object().Get<engine::RectTransform>();
        // Leaving before the push keeps an empty animation out of the list, so the play and pause
        // loops need no check.
        if (!rect) return;
        move = engine::motion::AnchoredMoveTo(*rect, {_endPos.x, _endPos.y}, _moveDuration);
    } else {
        move = engine::motion::LocalMoveTo(Transform(), _endPos, _moveDuration);
    }
    move.SetEase(_easeTypeMove);
    // Each Yoyo loop is one leg, so a duration of 2 s takes 4 s to go out and return.
    if (_canLoopWithReverseMove) move.SetLoops(Endless, LoopType::Yoyo);
    _tweenSequence.push_back(move);
}

void TransformMotion::SetupRotateTween() {
    if (!_canRotate) return;
    engine::motion::Animation rotate =
        engine::motion::LocalRotateEulerTo(Transform(), _rotateTo, _rotateDuration);
    rotate.SetEase(_easeTypeRotation);
    // The case with both switches must be tested first, or the loop-only branch would take it.
    // Looping alone jumps back to the start after each pass: from 0, a target of 90 degrees snaps
    // back, while 360 ends where it began. With neither switch the rotation plays once and stays
    // at its target.
    if (_canLoopRotation && _canReverseRotation) {
        rotate.SetLoops(Endless, LoopType::Yoyo);
    } else if (_canLoopRotation) {
        rotate.SetLoops(Endless, LoopType::Restart);
    } else if (_canReverseRotation) {
        // There and back once, ending at the start rotation.
        rotate.SetLoops(2, LoopType::Yoyo);
    }
    _tweenSequence.push_back(rotate);
}

void TransformMotion::SetupScaleTween() {
    if (!_canScale) return;
    // With the scale switch on and _scaleTo unauthored the target is 0, so the object shrinks to
    // nothing.
    engine::motion::Animation scale =
        engine::motion::LocalScaleTo(Transform(), _scaleTo, _scaleDuration);
    scale.SetEase(_easeTypeScale);
    if (_canLoopScale) scale.SetLoops(Endless, LoopType::Yoyo);
    _tweenSequence.push_back(scale);
}

// The world position, though the move animates the local one.
void TransformMotion::SetPositionToGlobalTransform() {
    _endPos = Transform().Position();
}

void TransformMotion::SetPositionToLocalTransform() {
    _endPos = Transform().LocalPosition();
}

void TransformMotion::SetPositionToAnchoredRect() {
    const engine::Live<engine::RectTransform> rect = Object().Get<engine::RectTransform>();
    if (!rect) return;
    const engine::Vec2 anchored = rect->AnchoredPosition();
    // The z can be 0, as the anchored move uses only x and y.
    _endPos = {anchored.x, anchored.y, 0.0f};
}

void TransformMotion::SetRotationToLocalEuler() {
    _rotateTo = Transform().LocalEuler();
}

void TransformMotion::SetScaleToLocalScale() {
    _scaleTo = Transform().LocalScale();
}

}  // namespace knitting
