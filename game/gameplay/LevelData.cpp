#include "engine/math/Color.h"
#include "game/gameplay/LevelController.h"

namespace knitting {

// What the readers of a level record rely on and never test themselves.
void LevelController::LevelData::Validate(const LevelData& level, engine::ContentCheck& check) {
    check.Require(level.ColorSprites.size() >= level.Colors.size(), "ColorSprites",
                  "needs one picture per colour");
    for (const std::int32_t rings : level.RingCounts)
        check.Require(rings >= 0, "RingCounts",
                      "a knit step cannot add a negative number of rings");
    for (const engine::Color& color : level.Colors)
        check.Require(!engine::SameColor(color, engine::Color{}), "Colors",
                      "a colour with all four channels 0 means no colour is chosen");
}

}  // namespace knitting
