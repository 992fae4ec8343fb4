/*
 * Plays a LevelController from the staging of a level object to the finish of the level and checks
 * each step by its frame number. The fixture builds three level objects, their places, the
 * arrangement that holds them and the platform, and its Start notes the frame of later phase and
 * game state changes. Build comes first, then an Override if there is one, then Start. Setting
 * SEWING begins the staging, which takes 90 frames; setting MOVE begins the closing, with COMPLETE
 * after 138 frames and FinishState after 258.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/math/Rotation.h"
#include "engine/render/ParticleEffect.h"
#include "game/state/SettingKey.h"
#include "tests/game/gameplay/LevelFixture.h"

namespace knitting {
namespace {

using testing::Author;
using testing::BuiltLevelObject;
using testing::LevelFixture;
using testing::RecordingCheck;

constexpr float Tolerance = 1e-5f;

bool SameRotation(engine::Quat a, engine::Quat b) {
    // A quaternion and its negative describe the same rotation, hence the absolute value. Both
    // must have unit length; the dot product is then the cosine of half the angle between them,
    // and this limit allows about 0.16 degrees.
    return std::abs(glm::dot(a, b)) > 1.0f - 1e-6f;
}

class LevelControllerTest : public LevelFixture {
protected:
    // Three level objects beside a display arrangement that holds `places` places, the end
    // effect, the platform and the level flow.
    void Build(int placeCount = 3, bool arranged = true) {
        // Without an arrangement this is null and the places have no parent, which the closing and
        // the content rule both have to cope with.
        arrangement =
            arranged ? &game.Object("Display Arrangement", nullptr, {2.5f, 0.0f, -3.0f}) : nullptr;
        places = &game.Object("Places", arrangement);
        // Three places stand at x = -0.8, 0 and 0.8 within their parent. With the arrangement at
        // (2.5, 0, -3), place 0 is at (1.7, 0.5, -3) in the world.
        for (int i = 0; i < placeCount; ++i)
            game.Object("Place " + std::to_string(i), places,
                        {0.8f * static_cast<float>(i) - 0.8f, 0.5f, 0.0f});
        platform = &game.Object("Platform", nullptr, {0.0f, -0.5f, -1.5f});
        // The arrangement starts unturned, so these 30 degrees give the closing turn something to
        // do.
        platform->Transform().SetLocalEuler({0.0f, 30.0f, 0.0f});
        effect = &game.Object("Finish Effect");
        effect->Add<engine::ParticleEffect>();
        // Switched off here so that a test can see MOVE switch it on.
        effect->SetActive(false);

        for (int i = 0; i < 3; ++i) {
            levels.push_back(AddLevelObject("Level " + std::to_string(i), 2, 2));
            levels.back().root->Transform().SetLocalPosition({0.0f, 0.2f, 0.6f});
        }
        // An uneven scale shows whether the pop-in ends at the authored scale or merely at one.
        levels[0].root->Transform().SetLocalScale({1.0f, 2.0f, 1.0f});

        controller = &game.Add<LevelController>(game.Object("Level Flow"));
        std::vector<engine::Live<LevelObject>> objects;
        // Order matters: the index in this list is the level number, and the place with the same
        // index is where that object flies.
        for (const BuiltLevelObject& level : levels) objects.emplace_back(level.levelObject);
        Author(*controller, "_levelObjects", objects);
        Author(*controller, "_targetObjects", engine::Live<engine::SceneObject>(places));
        Author(*controller, "_particleEffect", engine::Live<engine::SceneObject>(effect));
        Author(*controller, "_targetPlatform", engine::Live<engine::SceneObject>(platform));
    }
    void Override(std::int32_t targetLevel) {
        // Needs the controller made by Build, and is called before Start so that the override is
        // in place when the scene starts.
        Author(*controller, "_controlLevel", true);
        Author(*controller, "_targetLevel", targetLevel);
    }
    // Starts the scene and records the frame of every phase and game state change from now on.
    void Start() {
        game.Start();
        // The map holds one frame for each phase, so entering a phase again overwrites the earlier
        // entry.
        game.Mechanics().MechanicStateValue.AsStream().Subscribe(
            [this](const MechanicState& state) { phaseFrames[state] = game.clock.Frame(); });
        game.Resolve<GameStateManager>().GameStateValue.AsStream().Subscribe(
            [this](const GameStates& state) {
                if (state == GameStates::FinishState) finishFrame = game.clock.Frame();
            });
    }
    // The level object published and popped in, or null.
    const BuiltLevelObject* Staged() const {
        // Returns the first active object, which is enough because the level objects are inactive
        // until one is staged. The pointer leads into `levels`, and tests compare it with element
        // addresses, so the vector must not grow after Build.
        for (const BuiltLevelObject& level : levels)
            if (level.root->ActiveSelf()) return &level;
        return nullptr;
    }
    std::uint64_t Frame() const { return game.clock.Frame(); }

    std::vector<BuiltLevelObject> levels;
    engine::SceneObject* arrangement = nullptr;
    engine::SceneObject* places = nullptr;
    engine::SceneObject* platform = nullptr;
    engine::SceneObject* effect = nullptr;
    LevelController* controller = nullptr;
    // Looking up a phase that was never entered inserts frame 0, which then fails the comparison
    // with the expected frame.
    std::map<MechanicState, std::uint64_t> phaseFrames;
    // Stays empty until FinishState is reached. An empty value equals no frame number, so a level
    // that never finishes fails the check.
    std::optional<std::uint64_t> finishFrame;
};

TEST_F(LevelControllerTest, StagingPublishesAtAQuarterSecondPopsInAtAHalfAndSlidesByOneAndAHalf) {
    Build();
    Start();
    const engine::Vec3 authored = levels[0].root->Transform().LocalPosition();
    game.SetPhase(MechanicState::SEWING);

    // A quarter second is 15 frames: nothing may be published after 14, and the next frame must do
    // it. The same pair of steps below pins the pop-in to frame 30.
    game.Frames(14);
    EXPECT_EQ(game.Observables().CurrentLevelObject, nullptr);
    game.Frame();
    ASSERT_NE(game.Observables().CurrentLevelObject, nullptr);
    EXPECT_EQ(game.Observables().CurrentLevelObject->Value().Get(), levels[0].levelObject);
    EXPECT_FALSE(levels[0].root->ActiveSelf());

    game.Frames(14);
    EXPECT_FALSE(levels[0].root->ActiveSelf());
    game.Frame();
    EXPECT_TRUE(levels[0].root->ActiveSelf());
    EXPECT_FALSE(levels[0].sewingModel->ActiveSelf()) << "its creation callback ran";
    EXPECT_EQ(levels[0].root->Transform().LocalScale(), engine::Vec3{0.0f});

    // Covers frames 31 to 45, the quarter second of the pop-in. The authored height scale is 2, so
    // a larger value at some point proves the overshoot.
    float tallest = 0.0f;
    for (int i = 0; i < 15; ++i) {
        game.Frame();
        tallest = std::max(tallest, levels[0].root->Transform().LocalScale().y);
    }
    EXPECT_GT(tallest, 2.0f) << "back ease-out overshoots";
    EXPECT_EQ(levels[0].root->Transform().LocalScale(), (engine::Vec3{1.0f, 2.0f, 1.0f}))
        << "the authored scale, restored";

    game.Frames(15);
    EXPECT_EQ(levels[0].root->Transform().LocalPosition(), authored) << "the slide starts at 1.0 s";
    // Frame 75, halfway through the slide that runs from frame 60 to 90. Height has gone from 0.2
    // to 0.1 and z from 0.6 to about 0.152.
    game.Frames(15);
    const engine::Vec3 end{0.0f, 0.0f, -0.2966f};
    EXPECT_NEAR(engine::Distance(levels[0].root->Transform().LocalPosition(),
                                 authored + 0.5f * (end - authored)),
                0.0f, Tolerance)
        << "linear";
    game.Frames(15);
    // Compared without tolerance: the last step of the slide has to land on the end value itself.
    EXPECT_EQ(levels[0].root->Transform().LocalPosition(), end);
}

struct LevelChoice {
    // Empty when no level has been written to the settings.
    std::optional<int> stored;
    std::optional<std::int32_t> targetLevel;  // the override, when on
    int staged;                               // -1: nothing
};

class LevelControllerChoiceTest : public LevelControllerTest,
                                  public ::testing::WithParamInterface<LevelChoice> {};

TEST_P(LevelControllerChoiceTest, TheStoredLevelOrTheOverrideChoosesTheObjectAndItsPlace) {
    const LevelChoice& row = GetParam();
    if (row.stored) game.settings.SetInt(SettingKey::LEVEL, *row.stored);
    Build();
    if (row.targetLevel) Override(*row.targetLevel);
    Start();
    game.SetPhase(MechanicState::SEWING);
    // 1.5 s, the whole staging, so the object is at rest before the closing begins.
    game.Frames(90);

    // Something is published in each row, even when no object was found: the outer pointer is set
    // and the reference inside it resolves to null. The rows that expect -1 therefore differ in
    // `published`, not here.
    ASSERT_NE(game.Observables().CurrentLevelObject, nullptr);
    const LevelObject* published = game.Observables().CurrentLevelObject->Value().Get();
    const BuiltLevelObject* staged = Staged();
    if (row.staged < 0) {
        EXPECT_EQ(published, nullptr);
        EXPECT_EQ(staged, nullptr);
    } else {
        EXPECT_EQ(published, levels[static_cast<std::size_t>(row.staged)].levelObject);
        ASSERT_EQ(staged, &levels[static_cast<std::size_t>(row.staged)]);
    }

    game.SetPhase(MechanicState::MOVE);
    const std::uint64_t move = Frame();
    // The world position is read before the closing starts, because the object flies to where the
    // place is now and does not follow the arrangement later.
    const engine::Vec3 place =
        row.staged < 0 ? engine::Vec3{0.0f} : places->Child(row.staged)->Transform().Position();
    game.Frames(90);
    if (staged) {
        EXPECT_NEAR(engine::Distance(staged->root->Transform().Position(), place), 0.0f, Tolerance);
    }
    // With the 90 frames before, this passes the finish at 258. The same frame numbers hold when
    // nothing was staged, so the closing must not wait for an object.
    game.Frames(200);
    EXPECT_EQ(phaseFrames[MechanicState::COMPLETE], move + 138);
    EXPECT_EQ(finishFrame, move + 258);
}

// Each row gives the stored level, the override and the object expected. An override beats the
// stored number, so {0, 2, 2} stages object 2. The two treat bad numbers differently: a stored 3
// falls back to object 0, while an override of 3 is taken as it is and finds nothing.
INSTANTIATE_TEST_SUITE_P(
    Levels, LevelControllerChoiceTest,
    ::testing::Values(LevelChoice{std::nullopt, std::nullopt, 0}, LevelChoice{1, std::nullopt, 1},
                      LevelChoice{2, std::nullopt, 2}, LevelChoice{0, 2, 2}, LevelChoice{2, 0, 0},
                      // A stored number the game never writes is read as level 0.
                      LevelChoice{3, std::nullopt, 0}, LevelChoice{-1, std::nullopt, 0},
                      LevelChoice{std::numeric_limits<int>::min(), std::nullopt, 0},
                      // An override with no level object stages nothing.
                      LevelChoice{0, 3, -1}, LevelChoice{0, -1, -1},
                      LevelChoice{0, std::numeric_limits<std::int32_t>::max(), -1}));

TEST_F(LevelControllerTest, ClosingFliesTheObjectThenTurnsAndMovesTheArrangementToThePlatform) {
    Build();
    Start();
    game.SetPhase(MechanicState::SEWING);
    game.Frames(90);
    const engine::Vec3 place = places->Child(0)->Transform().Position();
    const engine::Vec3 arrangementFrom = arrangement->Transform().Position();

    game.SetPhase(MechanicState::MOVE);
    EXPECT_TRUE(effect->ActiveSelf()) << "the end effect is switched on at once";
    // The flight takes 1.5 s. After 89 frames the object must still be short of its place, and the
    // 90th brings it there.
    game.Frames(89);
    EXPECT_GT(engine::Distance(levels[0].root->Transform().Position(), place), Tolerance);
    game.Frame();
    EXPECT_NEAR(engine::Distance(levels[0].root->Transform().Position(), place), 0.0f, Tolerance);

    // Frame 120, where the wait of 2.0 s is over but the arrangement has not yet moved.
    game.Frames(30);
    EXPECT_EQ(arrangement->Transform().Position(), arrangementFrom) << "it waits for 2.0 s";
    // Frame 180, one second into a move of two. The ease-out gives 1 - (1 - 0.5)^2 = 0.75 of the
    // way, while the shorter turn is already complete.
    game.Frames(60);
    EXPECT_TRUE(SameRotation(arrangement->Transform().Rotation(), platform->Transform().Rotation()))
        << "turned in 1 s";
    const engine::Vec3 platformAt = platform->Transform().Position();
    EXPECT_NEAR(engine::Distance(arrangement->Transform().Position(),
                                 arrangementFrom + 0.75f * (platformAt - arrangementFrom)),
                0.0f, Tolerance)
        << "halfway in time, three quarters of the way: the default quadratic ease-out";
    // Frame 240, the end of the move. COMPLETE came during it, at frame 138, and FinishState
    // follows at 258.
    game.Frames(60);
    EXPECT_NEAR(engine::Distance(arrangement->Transform().Position(), platformAt), 0.0f, Tolerance);
    EXPECT_NEAR(engine::Distance(levels[0].root->Transform().Position(), place), 0.0f, Tolerance)
        << "not under the arrangement, the object stays at its place's old position";
    EXPECT_TRUE(effect->ActiveSelf());
}

TEST_F(LevelControllerTest, AChosenLevelWithoutAPlaceStaysWhereItIsAndTheLevelStillCompletes) {
    // One place and an override of 2 give a level that has an object but no place, and there is no
    // arrangement to move either.
    Build(1, false);
    Override(2);
    Start();
    game.SetPhase(MechanicState::SEWING);
    game.Frames(90);
    ASSERT_EQ(Staged(), &levels[2]);
    const engine::Vec3 slidTo = levels[2].root->Transform().Position();

    game.SetPhase(MechanicState::MOVE);
    const std::uint64_t move = Frame();
    game.Frames(260);
    // Exact equality shows that no flight touched the position after the slide. The timing below
    // is the same as for a level with a place.
    EXPECT_EQ(levels[2].root->Transform().Position(), slidTo);
    EXPECT_EQ(phaseFrames[MechanicState::COMPLETE], move + 138);
    EXPECT_EQ(finishFrame, move + 258);
}

TEST_F(LevelControllerTest, UndoDuringStagingLeavesItAlone) {
    Build();
    Start();
    game.SetPhase(MechanicState::SEWING);
    // Frame 20 lies between the publishing at 15 and the pop-in at 30, so the undo meets an object
    // that is published but still inactive. Ten more frames reach the pop-in.
    game.Frames(20);
    game.Bus().Fire(SignalUndo{});
    game.Frames(10);
    EXPECT_TRUE(levels[0].root->ActiveSelf());
}

// The three Parts together, through an undo in each phase: the sewing machine answers an undo
// before the level object steps back, and a copy undone in mid-snap still counts its snap.
TEST_F(LevelControllerTest, ALevelPlaysFromSewingToFinishWithAnUndoInEachPhase) {
    AddCamera();
    Build();
    AddSewingMachine();
    Start();
    const BuiltLevelObject& level = levels[0];
    // Reads the stitch point's position at each call, and adds the 0.04 by which the machine
    // hovers above it.
    auto aboveStitch = [&](int index) {
        return level.StitchPoint(index).Transform().Position() + engine::Vec3{0.0f, 0.04f, 0.0f};
    };
    game.SetPhase(MechanicState::SEWING);
    game.Frames(90);
    ASSERT_TRUE(machineObject->ActiveSelf());

    SewOnce();
    game.Bus().Fire(SignalUndo{});
    EXPECT_EQ(level.ShownStitchPoints(), 0);
    // Six frames let the glide finish. It ends above point 1 although the undo has taken the
    // stitch back, and the next sew brings the machine above point 0.
    game.Frames(6);
    EXPECT_NEAR(engine::Distance(machineObject->Transform().Position(), aboveStitch(1)), 0.0f,
                Tolerance)
        << "the glide took the stitch point before the undo stepped back";
    SewOnce();
    EXPECT_NEAR(engine::Distance(machineObject->Transform().Position(), aboveStitch(0)), 0.0f,
                Tolerance);
    // The undone stitch costs one more sew, so UI is reached with the third.
    SewOnce();
    ASSERT_EQ(game.Phase(), MechanicState::UI);
    EXPECT_FALSE(machine->Enabled());

    // The handle tests false once its object is gone, so the undo is seen to remove the copy at
    // once, without a frame in between.
    const engine::Live<engine::SceneObject> undone(Place(level, 0));
    game.Frame();
    game.Bus().Fire(SignalUndo{});
    EXPECT_FALSE(undone);
    game.Frames(12);
    // Placed again after the undone copy's snap has had its 12 frames. The phase must still be UI
    // afterwards, because the piece with index 1 has not been placed.
    Place(level, 0);
    game.Frames(12);
    EXPECT_EQ(game.Phase(), MechanicState::UI);
    Place(level, 1);
    const std::uint64_t lastPlaced = Frame();
    // A snap takes 12 frames, or 0.2 s, and the last one leads straight to MOVE. The closing is
    // then timed from that frame.
    game.Frames(12);
    ASSERT_EQ(game.Phase(), MechanicState::MOVE);
    EXPECT_EQ(phaseFrames[MechanicState::MOVE], lastPlaced + 12);

    game.Frames(260);
    EXPECT_EQ(phaseFrames[MechanicState::COMPLETE], lastPlaced + 12 + 138);
    EXPECT_EQ(finishFrame, lastPlaced + 12 + 258);
}

struct ControllerRule {
    int places;
    bool arranged;
    std::optional<std::int32_t> targetLevel;
    // Names of the fields the check is expected to report; empty for content that passes.
    std::vector<std::string> failed;
};

class LevelControllerRuleTest : public LevelControllerTest,
                                public ::testing::WithParamInterface<ControllerRule> {};

TEST_P(LevelControllerRuleTest, ContentNeedsAnObjectAndAPlaceForEveryLevelThatCanBeChosen) {
    const ControllerRule& row = GetParam();
    Build(row.places, row.arranged);
    if (row.targetLevel) Override(*row.targetLevel);
    RecordingCheck check;
    // The scene is never started here: the rules are judged on the authored fields alone.
    engine::Reflect::Validate(*controller, check);
    EXPECT_EQ(check.failed, row.failed);
}

// Two places are too few for three level objects. Three places without an arrangement fail under
// the same field, so their parent is part of the rule. An override must name an existing object, 0
// to 2, and both 3 and -1 are reported under its own field.
INSTANTIATE_TEST_SUITE_P(
    Content, LevelControllerRuleTest,
    ::testing::Values(ControllerRule{3, true, std::nullopt, {}}, ControllerRule{3, true, 2, {}},
                      ControllerRule{2, true, std::nullopt, {"_targetObjects"}},
                      ControllerRule{3, false, std::nullopt, {"_targetObjects"}},
                      ControllerRule{3, true, 3, {"_targetLevel"}},
                      ControllerRule{3, true, -1, {"_targetLevel"}}));

}  // namespace
}  // namespace knitting
