#pragma once

#include <cstdint>
#include <tuple>
#include <vector>

#include "engine/math/Color.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Reflect.h"

namespace engine {
struct Picture;
}

namespace knitting {

// The level flow: stages the level's object at SEWING and runs the closing sequence at MOVE.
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
};

}  // namespace knitting
