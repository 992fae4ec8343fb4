/*
 * Boots the game to its main scene and inspects what the installer put into the container: the
 * registrations and their order, the declared events, and which types can be resolved. The later
 * tests look at lifetime and sharing: the level table outlives a scene load, scene references are
 * renewed by it, and a copied level record is independent. The last one fires events before a
 * level object is staged and expects the scene unchanged.
 */
#include <string>
#include <typeindex>
#include <vector>

#include <gtest/gtest.h>

#include "engine/events/EventBus.h"
#include "engine/scene/Misuse.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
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
    // Reduced to type name and kind so that the whole list can be compared at once; a missing,
    // extra, repeated or misplaced registration fails the test.
    for (const auto& registration : game.Container().Registrations())
        registrations.emplace_back(registration.type, registration.kind);
    // The kind decides what callers may do: three of the types listed as Lifecycle are the ones
    // the resolve test below expects to be refused. A new binding in the installer needs its entry
    // here at the same position.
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

// The comparison is by type and position, so declaring a further event or changing the order fails
// here.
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
    // Compares addresses, not values: two requests must yield the same object.
    EXPECT_EQ(&game.Resolve<GameObservables>(), &game.Resolve<GameObservables>());
    EXPECT_EQ(&game.Resolve<engine::EventBus>(), &game.Resolve<engine::EventBus>());
    // Registered for lifecycle calls alone, these take part in the scene but cannot be fetched,
    // and asking for one throws Misuse.
    EXPECT_THROW(game.Resolve<LevelSaveManager>(), engine::Misuse);
    EXPECT_THROW(game.Resolve<UIManager>(), engine::Misuse);
    EXPECT_THROW(game.Resolve<ColorSelector>(), engine::Misuse);
}

TEST(WiringTest, TheReadyInstancesAreTheAuthoredRecordsOnEveryLoad) {
    GameHarness game;
    game.BootToGameScene();
    // Keeps the address, to be compared after the reload.
    const auto* table = &game.Resolve<std::vector<LevelController::LevelData>>();
    // An ASSERT, because the next lines index into the table and would read past its end if it
    // were shorter.
    ASSERT_EQ(table->size(), 3u);
    EXPECT_EQ((*table)[0].RingCounts.size(), 6u);
    EXPECT_GE((*table)[2].RingValues.size(), 7u);
    EXPECT_TRUE(game.Resolve<UIManager::BaseSettings>().PreGameUI);

    // The request takes effect as the next frame is run, so the checks come after that frame.
    game.runtime.LoadScene(1);
    game.Frames(1);
    // The same address means the level table belongs to something that outlives the scene. The
    // interface settings are resolved anew instead of kept, as their references lead to objects of
    // one particular scene.
    EXPECT_EQ(&game.Resolve<std::vector<LevelController::LevelData>>(), table);
    EXPECT_EQ(game.Resolve<UIManager::BaseSettings>().PreGameUI->Name(), "Pre-game Screen")
        << "scene references point into the new scene";
}

// A reader's copy has arrays of its own, so changing it leaves the table alone, and they point at
// the same pictures the table does.
TEST(WiringTest, ACopiedLevelRecordHasItsOwnArraysOfTheSamePictures) {
    GameHarness game;
    game.BootToGameScene();
    auto& table = game.Resolve<std::vector<LevelController::LevelData>>();
    LevelController::LevelData copy = table[1];
    EXPECT_EQ(copy.BaseTargetSprite, table[1].BaseTargetSprite);
    // Two empty vectors may both report a null data pointer, so the address comparison below says
    // something only if there are elements.
    ASSERT_FALSE(copy.ColorSprites.empty());
    EXPECT_NE(copy.ColorSprites.data(), table[1].ColorSprites.data());
    EXPECT_EQ(copy.ColorSprites, table[1].ColorSprites);
    // Read by value before the copy is changed. Adding 7 makes the copy's entry differ whatever
    // the count is, so a shared array would show in the table.
    const std::int32_t first = table[1].RingCounts[0];
    copy.RingCounts[0] = first + 7;
    copy.UIObjectSprites.pop_back();
    EXPECT_EQ(table[1].RingCounts[0], first);
    // The copy lost one picture, so the table must still have exactly one more.
    EXPECT_EQ(table[1].UIObjectSprites.size(), copy.UIObjectSprites.size() + 1);
}

// Before staging no level object listens: an arrival or a choice changes nothing in the level.
TEST(WiringTest, EventsBeforeTheLevelObjectIsStagedChangeNothing) {
    GameHarness game;
    game.BootToGameScene();
    // Looked up before the events are fired, so the checks afterwards look at the same objects.
    const engine::SceneObject& parts = *game.Scene().Find("teddy-parts");
    const engine::SceneObject& stitches = *game.Scene().Find("teddy-stitches");
    game.Resolve<engine::EventBus>().Fire(SignalSewingEnded{});
    game.Resolve<engine::EventBus>().Fire(SignalObjectSelected(0));
    // Gives anything the events may have put off a frame to happen before the state is checked.
    game.Frames(1);
    EXPECT_EQ(game.Resolve<MechanicManager>().GetMechanicState(), MechanicState::NONE);
    EXPECT_FALSE(game.Scene().Find("level-teddy")->ActiveSelf());
    // The parts' own active flags must be untouched, and the count of 3 further down shows that no
    // part was added.
    for (int i = 0; i < parts.ChildCount(); ++i) EXPECT_TRUE(parts.Child(i)->ActiveSelf());
    for (int i = 0; i < stitches.ChildCount(); ++i) EXPECT_TRUE(stitches.Child(i)->ActiveSelf());
    EXPECT_EQ(parts.ChildCount(), 3) << "no copy made";
}

}  // namespace
}  // namespace knitting
