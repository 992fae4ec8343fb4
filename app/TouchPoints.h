#pragma once

#include "engine/input/InputFrame.h"
#include "engine/math/Vector.h"

namespace engine {
class Camera;
class SceneObject;
struct ScreenSize;
}  // namespace engine

namespace knitting {

class LevelObject;

// The input of a frame in which finger 0, the primary pointer, is at `at` in `phase`.
engine::InputFrame Touch(engine::Vec2 at, engine::TouchPhase phase);
// Where a player touches to reach what the screen shows, in screen pixels.
engine::Vec2 WorldToScreen(const engine::Camera& camera, engine::Vec3 world,
                           const engine::ScreenSize& screen);
// The centre of an interface element; (0, 0) for an object that is none.
engine::Vec2 CentreOf(const engine::SceneObject& element);
// Part `index` of the level object: a child of its child named "Parts", or null.
engine::SceneObject* Part(const LevelObject& levelObject, int index);

}  // namespace knitting
