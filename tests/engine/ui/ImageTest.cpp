/*
 * Checks how an Image stores its fill amount: finite and infinite values are pulled into 0 to 1,
 * while NaN is refused and leaves the last accepted fill in place.
 */
#include "engine/ui/Image.h"

#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/Misuse.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace engine {
namespace {

TEST(ImageTest, FillAmountIsClampedToEmptyAndFull) {
    const float infinity = std::numeric_limits<float>::infinity();
    // Infinities still compare with 0 and 1, so they clamp like other out-of-range values:
    // infinity reads back as 1, -infinity as 0.
    const std::vector<std::pair<float, float>> rows{
        {-0.5f, 0.0f}, {0.0f, 0.0f},     {0.25f, 0.25f},   {1.0f, 1.0f},
        {1.5f, 1.0f},  {infinity, 1.0f}, {-infinity, 0.0f}};
    Scene scene;
    Image& image = scene.CreateObject("fill").Add<Image>();
    for (const auto& [set, read] : rows) {
        image.SetFillAmount(set);
        EXPECT_EQ(image.FillAmount(), read) << "set " << set;
    }
}

TEST(ImageTest, ANaNFillIsReportedAndKeepsTheFill) {
    Scene scene;
    Image& image = scene.CreateObject("fill").Add<Image>();
    image.SetFillAmount(0.4f);
    EXPECT_THROW(image.SetFillAmount(std::numeric_limits<float>::quiet_NaN()), Misuse);
    EXPECT_EQ(image.FillAmount(), 0.4f);
}

}  // namespace
}  // namespace engine
