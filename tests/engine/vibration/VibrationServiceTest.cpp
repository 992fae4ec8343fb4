/*
 * Checks that VibrationService keeps a readable list of the requests played, in order and with
 * their options, and that a refused pattern leaves no entry.
 */
#include "engine/vibration/VibrationService.h"

#include <gtest/gtest.h>

#include "engine/scene/Misuse.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace engine {
namespace {

TEST(VibrationServiceTest, EachPlayIsRecordedInOrderWithItsOptions) {
    Scene scene;
    SceneObject& host = scene.CreateObject("Host");
    VibrationService service;
    service.Play(HapticType::Success, {});
    // The host is passed as a Live handle, not a plain pointer, so the recorded request can tell
    // later whether the object still exists.
    service.Play(HapticType::Heavy, {.fallBackToPlainVibration = true,
                                     .rumbleControllers = true,
                                     .controllerId = 2,
                                     .host = Live<SceneObject>(host)});

    // The assertion stops the test here on a wrong count, because the indexing below would
    // otherwise read past the end.
    ASSERT_EQ(service.Played().size(), 2u);
    const VibrationService::Request& plain = service.Played()[0];
    EXPECT_EQ(plain.pattern, HapticType::Success);
    EXPECT_FALSE(plain.options.fallBackToPlainVibration) << "patterns only, by default";
    EXPECT_FALSE(plain.options.rumbleControllers);
    EXPECT_EQ(plain.options.controllerId, -1);
    EXPECT_FALSE(plain.options.host);

    const VibrationService::Request& rumble = service.Played()[1];
    EXPECT_EQ(rumble.pattern, HapticType::Heavy);
    EXPECT_TRUE(rumble.options.fallBackToPlainVibration);
    EXPECT_TRUE(rumble.options.rumbleControllers);
    EXPECT_EQ(rumble.options.controllerId, 2);
    EXPECT_EQ(rumble.options.host.Get(), &host);

    // Destroying the host must empty the handle in the request already recorded.
    scene.Destroy(host);
    EXPECT_FALSE(service.Played()[1].options.host) << "a recorded host never dangles";
}

TEST(VibrationServiceTest, APatternOutsideTheListIsMisuseAndNotRecorded) {
    VibrationService service;
    // The casts make values above and below the list, so both ends of the range check are tried.
    EXPECT_THROW(service.Play(static_cast<HapticType>(7), {}), Misuse);
    EXPECT_THROW(service.Play(static_cast<HapticType>(-1), {}), Misuse);
    EXPECT_TRUE(service.Played().empty());
}

}  // namespace
}  // namespace engine
