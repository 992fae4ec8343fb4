#include <string>
#include <typeindex>
#include <vector>

#include <gtest/gtest.h>

#include "engine/events/EventBus.h"
#include "engine/scene/Misuse.h"
#include "game/gameplay/LevelController.h"
#include "game/interface/ColorSelector.h"
#include "game/interface/MechanicIndicator.h"
#include "game/interface/UIManager.h"
#include "game/interface/UIObjectController.h"
#include "game/presentation/ParticleManager.h"
#include "game/state/GameObservables.h"
#include "game/state/GameStateManager.h"
#include "game/state/LevelSaveManager.h"
#include "game/state/MechanicManager.h"
#include "game/state/Signals.h"
#include "tests/game/GameHarness.h"

namespace knitting {
namespace {

using testing::GameHarness;
using Kind = engine::di::Container::Registration::Kind;

TEST(WiringTest, TheGameSceneRegistersEachComponentAndRecordOnceInInstallerOrder) {
    GameHarness game;
    game.BootToGameScene();
    std::vector<std::pair<std::string, Kind>> registrations;
    for (const auto& registration : game.Container().Registrations())
        registrations.emplace_back(registration.type, registration.kind);
    const std::vector<std::pair<std::string, Kind>> expected{
        {"TickManager", Kind::Instance},
        {"Scene", Kind::Instance},
        {"vector<LevelController::LevelData>", Kind::Instance},
        {"UIObjectController::Settings", Kind::Instance},
        {"MechanicIndicator::Settings", Kind::Instance},
        {"ParticleManager::Settings", Kind::Instance},
        {"EventBus", Kind::Class},
        {"GameStateManager", Kind::ClassAndLifecycle},
        {"GameObservables", Kind::Class},
        {"MechanicManager", Kind::Class},
        {"LevelSaveManager", Kind::Lifecycle},
        {"ParticleManager", Kind::Lifecycle},
        {"UIManager", Kind::Lifecycle},
        {"ColorSelector", Kind::Lifecycle},
        {"UIObjectController", Kind::Lifecycle},
        {"MechanicIndicator", Kind::Lifecycle},
        {"UIManager::BaseSettings", Kind::Instance},
        {"ColorSelector::UISettings", Kind::Instance},
        {"UIObjectController::UISettings", Kind::Instance},
        {"MechanicIndicator::UISettings", Kind::Instance},
    };
    EXPECT_EQ(registrations, expected);
}

TEST(WiringTest, TheNineEventsAreDeclaredInOrderAndNeitherContract) {
    GameHarness game;
    game.BootToGameScene();
    const std::vector<std::type_index> expected{
        typeid(SignalColorSelected), typeid(SignalMovementStarted), typeid(SignalMovementEnded),
        typeid(SignalSewingEnded),   typeid(SignalObjectSelected),  typeid(SignalObjectPlaced),
        typeid(SignalUndo),          typeid(SignalSaveLevel),       typeid(SignalPlayParticle)};
    EXPECT_EQ(game.Resolve<engine::EventBus>().Declared(), expected);
}

TEST(WiringTest, EveryRegistrationIsOneSharedInstanceAndLifecycleOnlyOnesCannotBeAskedFor) {
    GameHarness game;
    game.BootToGameScene();
    EXPECT_EQ(&game.Resolve<GameObservables>(), &game.Resolve<GameObservables>());
    EXPECT_EQ(&game.Resolve<engine::EventBus>(), &game.Resolve<engine::EventBus>());
    EXPECT_THROW(game.Resolve<LevelSaveManager>(), engine::Misuse);
    EXPECT_THROW(game.Resolve<UIManager>(), engine::Misuse);
    EXPECT_THROW(game.Resolve<ColorSelector>(), engine::Misuse);
}

TEST(WiringTest, TheReadyInstancesAreTheAuthoredRecordsOnEveryLoad) {
    GameHarness game;
    game.BootToGameScene();
    const auto* table = &game.Resolve<std::vector<LevelController::LevelData>>();
    ASSERT_EQ(table->size(), 3u);
    EXPECT_EQ((*table)[0].RingCounts.size(), 6u);
    EXPECT_GE((*table)[2].RingValues.size(), 7u);
    EXPECT_TRUE(game.Resolve<UIManager::BaseSettings>().PreGameUI);

    game.runtime.LoadScene(1);
    game.Frames(1);
    EXPECT_EQ(&game.Resolve<std::vector<LevelController::LevelData>>(), table);
    EXPECT_EQ(game.Resolve<UIManager::BaseSettings>().PreGameUI->Name(), "Pre-game Screen")
        << "scene references point into the new scene";
}

TEST(WiringTest, ACopiedLevelRecordSharesItsPictures) {
    GameHarness game;
    game.BootToGameScene();
    const auto& table = game.Resolve<std::vector<LevelController::LevelData>>();
    const LevelController::LevelData copy = table[1];
    EXPECT_EQ(copy.BaseTargetSprite, table[1].BaseTargetSprite);
    EXPECT_EQ(copy.ColorSprites, table[1].ColorSprites);
}

TEST(WiringTest, FiringAnEventWithoutSubscribersDoesNothing) {
    GameHarness game;
    game.BootToGameScene();
    EXPECT_NO_THROW(game.Resolve<engine::EventBus>().Fire(SignalSewingEnded{}));
    EXPECT_NO_THROW(game.Resolve<engine::EventBus>().Fire(SignalObjectSelected(3)));
}

}  // namespace
}  // namespace knitting
