/*
 * Plays the real game content with the autoplay as input and checks on which frames things happen.
 * Play runs a Runtime until the autoplay finishes, lets a Timeline write JSON lines, and parses
 * them into Line records that FramesOf and FrameOf search. The tests compare those frame numbers
 * at 60 frames per second of game time, so 0.2 s is 12 frames. Other tests put scripted input
 * first, edit the game scene so that a level cannot be finished, or play several levels in a row.
 */
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/Autoplay.h"
#include "app/FrameScript.h"
#include "app/Timeline.h"
#include "app/TouchPoints.h"
#include "engine/content/Content.h"
#include "engine/content/TypeRegistry.h"
#include "engine/di/Container.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/StoredSettings.h"
#include "game/interface/UIManager.h"
#include "game/state/MechanicManager.h"
#include "game/state/SettingKey.h"
#include "game/wiring/GameTypes.h"
#include "tests/support/EditedContent.h"

namespace knitting {
namespace {

// One parsed timeline entry. A JSON string is kept without its quotes and another value as its
// JSON text, so the number 1 is compared as "1".
struct Line {
    std::uint64_t frame;
    std::string what;
    std::string value;
    bool shown;
};

// Input that plays before the autoplay takes over, as --script does.
using Lead = std::function<std::unique_ptr<engine::InputSource>(engine::Runtime&)>;

// Plays as the program does with --autoplay, and keeps the timeline.
std::vector<Line> Play(int storedLevel, int levels, engine::StoredSettings* keep = nullptr,
                       const Lead& lead = {}) {
    engine::TypeRegistry types;
    RegisterGameTypes(types);
    // The types must be registered by now, since the load resolves names through them.
    const engine::Content content = engine::Content::Load(KNITTING_CONTENT_DIR, types);
    engine::StoredSettings settings;
    settings.SetInt(SettingKey::LEVEL, storedLevel);
    std::ostringstream out;
    {
        // The inner block ends the timeline, the autoplay and the runtime before the settings they
        // work on are moved out and the text is read.
        engine::Runtime runtime(content, types, settings);
        // Declared before the autoplay, which gets only a raw pointer to it, so that it is
        // destroyed after the autoplay. It stays null without a lead.
        const std::unique_ptr<engine::InputSource> first = lead ? lead(runtime) : nullptr;
        Autoplay autoplay(runtime, levels, first.get());
        runtime.SetInputSource(&autoplay);
        Timeline timeline(runtime, out);
        timeline.Attach();
        runtime.Start();
        // The limit is game time, 300 s for each level asked for, so four levels get 1200 s. A
        // stuck run thus ends and fails below instead of looping forever.
        while (!autoplay.Finished() && runtime.Time().Now() < 300.0 * levels) {
            runtime.Step();
            timeline.AfterFrame();
        }
        // Not an ASSERT, which cannot be used in a function that returns a value: the failure is
        // recorded and the caller still gets the timeline up to that point.
        EXPECT_TRUE(autoplay.Finished()) << "stuck at " << runtime.Time().Now() << " s";
        EXPECT_EQ(autoplay.Failure(), "");
    }
    if (keep) *keep = std::move(settings);
    std::vector<Line> lines;
    std::istringstream in(out.str());
    for (std::string text; std::getline(in, text);) {
        const auto json = nlohmann::json::parse(text);
        // The first three keys must be present in each entry, as indexing a const JSON object does
        // not create them; a missing "shown" is read as false.
        lines.push_back(
            {json["frame"], json["what"],
             json["value"].is_string() ? json["value"].get<std::string>() : json["value"].dump(),
             json.value("shown", false)});
    }
    return lines;
}

// Keeps the order of the timeline and one entry per match, so an event fired twice in a frame
// counts twice and back() is the last one.
std::vector<std::uint64_t> FramesOf(const std::vector<Line>& lines, const std::string& what,
                                    const std::string& value) {
    std::vector<std::uint64_t> frames;
    for (const Line& line : lines)
        if (line.what == what && line.value == value) frames.push_back(line.frame);
    return frames;
}

// For things that must happen exactly once. Otherwise the test fails but goes on, with the first
// frame found or 0 if there is none.
std::uint64_t FrameOf(const std::vector<Line>& lines, const std::string& what,
                      const std::string& value) {
    const auto frames = FramesOf(lines, what, value);
    EXPECT_EQ(frames.size(), 1u) << what << " " << value;
    return frames.empty() ? 0 : frames.front();
}

// The parameter is the stored level number that the run starts from.
class LevelPlayTest : public ::testing::TestWithParam<int> {};

TEST_P(LevelPlayTest, AutoplayReachesTheFinishWithEveryPhaseOnTime) {
    const std::vector<Line> lines = Play(GetParam(), 1);
    const auto started = FramesOf(lines, "event", "SignalMovementStarted");
    const auto ended = FramesOf(lines, "event", "SignalMovementEnded");
    // An ASSERT, because back() is called on the ended frames below and must not meet an empty
    // list.
    ASSERT_EQ(started.size(), 6u);
    ASSERT_EQ(ended.size(), 6u);
    EXPECT_EQ(FrameOf(lines, "phase", "KNIT"), FrameOf(lines, "game-state", "InGameState"))
        << "the first press starts both";
    const std::uint64_t sewing = FrameOf(lines, "phase", "SEWING");
    EXPECT_EQ(sewing, ended.back() + 3) << "0.05 s after the sixth run ends";

    const auto sewn = FramesOf(lines, "event", "SignalSewingEnded");
    const std::uint64_t ui = FrameOf(lines, "phase", "UI");
    // Only a lower bound, so that levels may differ in their number of stitches; the same holds
    // for the parts placed below.
    ASSERT_GE(sewn.size(), 3u);
    EXPECT_EQ(ui, sewn.back()) << "the last stitch sets UI";

    const auto placed = FramesOf(lines, "event", "SignalObjectPlaced");
    ASSERT_GE(placed.size(), 2u);
    const std::uint64_t move = FrameOf(lines, "phase", "MOVE");
    EXPECT_EQ(move, placed.back() + 12) << "0.2 s after the last part is placed";
    // 2.3 s at 60 frames per second is 138 frames. The finish is counted from MOVE as well, not
    // from COMPLETE: 4.3 s is 258 frames, 120 after COMPLETE.
    EXPECT_EQ(FrameOf(lines, "phase", "COMPLETE"), move + 138) << "2.3 s after MOVE";
    const std::uint64_t finish = FrameOf(lines, "game-state", "FinishState");
    EXPECT_EQ(finish, move + 258) << "4.3 s after MOVE";

    // Comparing the whole list also proves that the finish screen appears only once.
    EXPECT_EQ(FramesOf(lines, "screen", "FinishUI"), std::vector<std::uint64_t>{finish + 60})
        << "the finish screen, 1 s after FinishState";
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelPlayTest, ::testing::Values(0, 1, 2));

// Input written as a coroutine, ending when it returns.
class ScriptSource : public engine::InputSource {
public:
    explicit ScriptSource(FrameScript script) : _script(std::move(script)) {}
    // Resumes the script once per frame; the clock is not needed, because the script counts in
    // frames.
    engine::InputFrame Next(const engine::Clock&) override {
        engine::InputFrame frame;
        _script.Next(frame);
        return frame;
    }
    bool Finished() const override { return _script.Done(); }

private:
    FrameScript _script;
};

// The autoplay up to the placing phase; then a click on the first object button and two on
// undo. Each press on undo is a held frame that makes a placement copy of the chosen part.
FrameScript ChooseThenUndoTwice(engine::Runtime& runtime) {
    // A second autoplay, separate from the one that Play hands over to. It lives in the
    // coroutine's frame, and the runtime is held by reference, so the runtime must outlive the
    // script.
    Autoplay untilPlacing(runtime, 1);
    // Looked up afresh on each call, because the active scene changes on the way from the boot
    // scene to the game scene. Null until the button strip is active there.
    const auto strip = [&runtime]() -> engine::SceneObject* {
        engine::Scene* scene = runtime.ActiveScene();
        engine::SceneObject* buttons =
            scene && scene->Index() == 1 ? scene->Find("object-buttons") : nullptr;
        return buttons && buttons->ActiveInHierarchy() ? buttons : nullptr;
    };
    while (!strip()) co_yield untilPlacing.Next(runtime.Time());
    // Both centres are taken once, before the first click, and serve all six frames that follow.
    const engine::Vec2 button = CentreOf(*strip()->Child(0));
    const engine::Vec2 undo = CentreOf(
        runtime.ActiveScene()->Container().Resolve<UIManager::BaseSettings>().UndoButton->Object());
    // Each click takes two frames, one for the press and one for the release.
    for (const engine::Vec2 at : {button, undo, undo}) {
        co_yield Touch(at, engine::TouchPhase::Began);
        co_yield Touch(at, engine::TouchPhase::Ended);
    }
}

class UndoWhilePlacingTest : public ::testing::TestWithParam<int> {};

TEST_P(UndoWhilePlacingTest, ChooseUndoUndoThenEveryPartPlacesAndTheLevelFinishesOnTime) {
    const std::vector<Line> lines = Play(GetParam(), 1, nullptr, [](engine::Runtime& runtime) {
        return std::make_unique<ScriptSource>(ChooseThenUndoTwice(runtime));
    });
    EXPECT_EQ(FramesOf(lines, "event", "SignalUndo").size(), 2u);
    const auto selected = FramesOf(lines, "event", "SignalObjectSelected");
    const auto placed = FramesOf(lines, "event", "SignalObjectPlaced");
    ASSERT_GE(placed.size(), 2u);
    // With three parts there are four selections: the script's, which is undone, and one by the
    // autoplay for each part.
    EXPECT_EQ(selected.size(), placed.size() + 1) << "the undone choice, then one per part";
    const std::uint64_t move = FrameOf(lines, "phase", "MOVE");
    EXPECT_EQ(move, placed.back() + 12) << "0.2 s after the last part is placed";
    // The same distances as in the undisturbed run: undoing must not shift what follows the last
    // placement.
    EXPECT_EQ(FrameOf(lines, "phase", "COMPLETE"), move + 138);
    EXPECT_EQ(FrameOf(lines, "game-state", "FinishState"), move + 258);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, UndoWhilePlacingTest, ::testing::Values(0, 1, 2));

// One edit of the game scene and the words expected in the autoplay's failure. The name also
// becomes the test's name, so it may hold only letters, digits and underscores.
struct Unfinishable {
    const char* name;
    std::function<void(testing::Json&)> edit;  // of the game scene
    const char* says;

    // GoogleTest finds this by argument lookup and prints the name instead of the raw bytes of the
    // row.
    friend void PrintTo(const Unfinishable& row, std::ostream* out) { *out << row.name; }
};

class UnfinishableLevelTest : public ::testing::TestWithParam<Unfinishable> {};

// The autoplay holds nothing across a reload, finds everything again in the new scene, and gives
// up on a level it cannot finish with one line.
TEST_P(UnfinishableLevelTest, TheAutoplaySaysInOneLineThatTheLevelCannotBeFinished) {
    const testing::EditedContent edited(GetParam().name, "scenes/game.json", GetParam().edit);
    engine::TypeRegistry types;
    RegisterGameTypes(types);
    const engine::Content content = engine::Content::Load(edited.folder, types);
    engine::StoredSettings settings;
    engine::Runtime runtime(content, types, settings);
    // Two levels are asked for, yet the expected line names level 0: the autoplay must give up
    // there rather than go on.
    Autoplay autoplay(runtime, 2);
    runtime.SetInputSource(&autoplay);
    runtime.Start();
    while (!autoplay.Finished() && runtime.Time().Now() < 1000.0) runtime.Step();

    ASSERT_TRUE(autoplay.Finished());
    const std::string& line = autoplay.Failure();
    // rfind with position 0 can match only at the start, so this tests the prefix without
    // searching the rest.
    EXPECT_EQ(line.rfind("autoplay: level 0 cannot be finished: ", 0), 0u) << line;
    EXPECT_NE(line.find(GetParam().says), std::string::npos) << line;
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(
    Content, UnfinishableLevelTest,
    ::testing::Values(
        // Where the autoplay taps: every attempt reloads the scene.
        Unfinishable{"RestartUnderTheAutoplay",
                     [](testing::Json& scene) {
                         testing::Json& fail = testing::ObjectWithId(scene, "fail-screen");
                         testing::Json& children = fail["children"];
                         for (std::size_t i = 0; i < children.size(); ++i) {
                             if (children[i]["id"] != "fail-restart-button") continue;
                             // Copied before it is erased, so the restart button ends up on the
                             // in-game screen only. The loop stops right after, as the erase has
                             // shifted the indices.
                             testing::ObjectWithId(scene, "in-game-screen")["children"].push_back(
                                 children[i]);
                             children.erase(i);
                             break;
                         }
                     },
                     "it restarted 4 times"},
        Unfinishable{"SwatchesNeverShown",
                     [](testing::Json& scene) {
                         // With the swatch panel inactive no colour can be picked, so the phase
                         // stays at KNIT. The 180 s after which the autoplay gives up lie well
                         // within the test's own limit of 1000 s.
                         testing::ObjectWithId(scene, "swatch-panel")["active"] = false;
                     },
                     "no finish after 180 s (phase KNIT, game state InGameState)"}),
    [](const ::testing::TestParamInfo<Unfinishable>& info) { return info.param.name; });

TEST(LevelsInARowTest, TheNextLevelButtonCyclesTheStoredLevelAndReloads) {
    engine::StoredSettings settings;
    // The run starts from the 0 passed here; the settings object is only overwritten with what the
    // run stored.
    const std::vector<Line> lines = Play(0, 4, &settings);
    std::vector<std::string> saved;
    for (const Line& line : lines)
        if (line.what == "level-saved") saved.push_back(line.value);
    // Each save is (played + 1) % 3, so from level 0 the four saves are 1, 2, 0 and 1, with the
    // wrap after level 2.
    EXPECT_EQ(saved, (std::vector<std::string>{"1", "2", "0", "1"}));
    EXPECT_EQ(FramesOf(lines, "scene", "1").size(), 5u) << "the first load and four reloads";
    EXPECT_EQ(FramesOf(lines, "game-state", "FinishState").size(), 4u);
    EXPECT_EQ(FramesOf(lines, "screen", "FinishUI").size(), 4u);
    // The last save is also what remains in the settings after the runtime is gone.
    EXPECT_EQ(settings.GetInt(SettingKey::LEVEL), 1);
}

}  // namespace
}  // namespace knitting
