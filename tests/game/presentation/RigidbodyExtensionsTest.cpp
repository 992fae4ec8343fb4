/*
 * Checks that setting a body's velocity axis by axis changes the given axes and leaves the others
 * alone. Each row starts from the same velocity, calls ChangeVelocity with some, all or none of
 * the axes given, and compares the whole vector afterwards.
 */
#include "game/presentation/RigidbodyExtensions.h"

#include <optional>

#include <gtest/gtest.h>

#include "engine/math/Vector.h"
#include "engine/render/PhysicsBody.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "tests/game/gameplay/Near.h"

namespace knitting {
namespace {

using Number = std::optional<float>;

struct VelocityCase {
    const char* name;
    // An empty value keeps that axis, while 0 is a value like any other: XAndZ gives 0 for x and
    // turns (1, 2, 3) into (0, 2, 4).
    Number x, y, z;
    engine::Vec3 result;  // from (1, 2, 3)
};

class ChangeVelocityTest : public ::testing::TestWithParam<VelocityCase> {
protected:
    engine::Scene scene;
    // Refers to a component on an object in scene, so scene has to be declared first.
    engine::PhysicsBody& body = scene.CreateObject("Ball").Add<engine::PhysicsBody>();
};

TEST_P(ChangeVelocityTest, GivenAxesReplaceTheVelocity) {
    const VelocityCase& row = GetParam();
    body.SetVelocity({1.0f, 2.0f, 3.0f});
    RigidbodyExtensions::ChangeVelocity(body, row.x, row.y, row.z);
    EXPECT_TRUE(knitting::testing::Near(body.Velocity(), row.result));
}

INSTANTIATE_TEST_SUITE_P(Rows, ChangeVelocityTest,
                         ::testing::Values(VelocityCase{"None", {}, {}, {}, {1, 2, 3}},
                                           VelocityCase{"Y", {}, -9.5f, {}, {1, -9.5f, 3}},
                                           VelocityCase{"XAndZ", 0.0f, {}, 4.0f, {0, 2, 4}},
                                           VelocityCase{"All", 5.0f, 6.0f, 7.0f, {5, 6, 7}}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace knitting
