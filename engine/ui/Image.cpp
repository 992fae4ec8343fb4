/*
 * Keeps an Image's fill within 0 to 1 by two routes: the setter clamps, while the content check
 * refuses an authored value outside the range.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Misuse.h"

namespace engine {

void Image::SetFillAmount(float amount) {
    // std::clamp would let a NaN through, since both its comparisons come out false.
    if (std::isnan(amount)) throw Misuse("an Image fill amount cannot be NaN");
    _fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

void Image::Validate(const Image& image, ContentCheck& check) {
    check.Require(image._fillAmount >= 0.0f && image._fillAmount <= 1.0f, "fillAmount",
                  "must lie in 0 to 1");
    check.Require(image._fillMethod == "horizontal" || image._fillMethod == "radial", "fillMethod",
                  "must be \"horizontal\" or \"radial\"");
}

}  // namespace engine
