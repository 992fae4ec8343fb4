#pragma once

#include <cstdint>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/math/Color.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Live.h"
#include "engine/scene/Reflect.h"
#include "game/gameplay/LevelObject.h"

namespace engine {
class SceneObject;
struct Picture;
}  // namespace engine

namespace knitting {

class GameObservables;
class GameStateManager;
class MechanicManager;

// The level flow: stages the level's object at SEWING and runs the closing sequence at MOVE. It
// is the only code that activates a level object, publishes CurrentLevelObject, and sets
// COMPLETE and FinishState. It listens to no event, so undo never touches it.
//
// The level index is the stored level number, or `_targetLevel` while `_controlLevel` is on; it
// picks only the level object and its place, never the level table entry the others read. An
// index with no level object stages nothing (CurrentLevelObject then holds an empty reference),
// and one with no place flies nowhere; the rest of each sequence keeps its timing.
class LevelController : public engine::Behaviour {
public:
    // One level's authored record, copied by each reader.
    struct LevelData {
        const engine::Picture* BaseTargetSprite = nullptr;
        const engine::Picture* KnitterTargetSprite = nullptr;
        std::vector<const engine::Picture*> UIObjectSprites;
        std::vector<engine::Color> Colors;
        std::vector<const engine::Picture*> ColorSprites;
        // The progress fill after k knit steps; entries 0 to 6 are read.
        std::vector<float> RingValues;
        // The rings knit step i adds, for i = 0 to 5.
        std::vector<std::int32_t> RingCounts;

        static constexpr auto Fields() {
            using engine::Field;
            return std::tuple{
                Field("BaseTargetSprite", &LevelData::BaseTargetSprite),
                Field("KnitterTargetSprite", &LevelData::KnitterTargetSprite),
                Field("UIObjectSprites", &LevelData::UIObjectSprites, {.minCount = 1}),
                Field("Colors", &LevelData::Colors, {.minCount = 1}),
                Field("ColorSprites", &LevelData::ColorSprites),
                Field("RingValues", &LevelData::RingValues, {.minCount = 7}),
                Field("RingCounts", &LevelData::RingCounts, {.minCount = 6}),
            };
        }
        static void Validate(const LevelData& level, engine::ContentCheck& check);
    };

    // The rules that tie the level table to the level objects, for the record that holds the
    // table at `field`: level i's object has one part per picture of its UIObjectSprites, and
    // the override's object one per picture of every level, since the strip always shows the
    // stored level's.
    void CheckLevelTable(const std::vector<LevelData>& levels, std::string_view field,
                         engine::ContentCheck& check) const;

protected:
    void OnCreate() override;

private:
    friend struct engine::Reflect;
    static constexpr auto Fields() {
        using engine::Field;
        return std::tuple{Field("_levelObjects", &LevelController::_levelObjects, {.minCount = 3}),
                          Field("_targetObjects", &LevelController::_targetObjects),
                          Field("_particleEffect", &LevelController::_particleEffect),
                          Field("_targetPlatform", &LevelController::_targetPlatform),
                          Field("_controlLevel", &LevelController::_controlLevel),
                          Field("_targetLevel", &LevelController::_targetLevel)};
    }
    // Every index that can be chosen has a level object and a place under a display arrangement.
    static void Validate(const LevelController& controller, engine::ContentCheck& check);
    void Construct(GameObservables& gameObservables, MechanicManager& mechanicManager,
                   GameStateManager& gameStateManager);

    // From SEWING: publish the level's object at 0.25 s, pop it in at 0.5 s, slide it to its
    // display spot from 1.0 s to 1.5 s.
    engine::Routine Starting();
    // From MOVE: fly the object to its place, turn the arrangement to the platform from 2.0 s,
    // COMPLETE at 2.3 s, FinishState at 4.3 s.
    engine::Routine MoveState();
    // Makes the override the stored level number, unsaved. Nothing calls it.
    void SetLevel();

    // Entry `_levelIndex` of `_levelObjects`, or an empty reference.
    engine::Live<LevelObject> ChosenLevelObject() const;

    GameObservables* _gameObservables = nullptr;
    MechanicManager* _mechanicManager = nullptr;
    GameStateManager* _gameStateManager = nullptr;
    // Entry i is level i's object, inactive until staged.
    std::vector<engine::Live<LevelObject>> _levelObjects;
    // Child i is level i's place; its own parent is the display arrangement.
    engine::Live<engine::SceneObject> _targetObjects;
    // Switched on at MOVE and never off.
    engine::Live<engine::SceneObject> _particleEffect;
    // Its world pose becomes the display arrangement's final pose.
    engine::Live<engine::SceneObject> _targetPlatform;
    std::int32_t _levelIndex = 0;
    bool _controlLevel = false;
    std::int32_t _targetLevel = 0;
};

}  // namespace knitting
