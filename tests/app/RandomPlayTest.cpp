#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/Autoplay.h"
#include "app/TouchPoints.h"
#include "engine/content/Content.h"
#include "engine/content/TypeRegistry.h"
#include "engine/di/Container.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/StoredSettings.h"
#include "engine/ui/Button.h"
#include "game/gameplay/LevelObject.h"
#include "game/interface/UIManager.h"
#include "game/state/GameObservables.h"
#include "game/state/MechanicManager.h"
#include "game/state/SettingKey.h"
#include "game/wiring/GameTypes.h"

namespace knitting {
namespace {

// Seeded random input: taps, holds and drags anywhere, on every button and at the placement
// guides, with undo spam, weighted toward what the current phase takes so that every phase gets
// some. It writes what it plays as a script, gesture by gesture, each one read anew from the
// scene on screen and played through the script reader, so the script replays it with --script.
class RandomPlayer : public engine::InputSource {
public:
    RandomPlayer(engine::Runtime& runtime, std::uint32_t seed, std::uint64_t frames)
        : _runtime(runtime), _random(seed), _end(frames) {}

    engine::InputFrame Next(const engine::Clock& clock) override {
        if (!_gesture || _gesture->Finished()) {
            const std::string lines = NextGesture();
            script += lines;
            _gesture.emplace(engine::ScriptedInput::Parse(lines, "random play"));
        }
        return _gesture->Next(clock);
    }
    bool Finished() const override {
        return _runtime.Time().Frame() >= _end && (!_gesture || _gesture->Finished());
    }

    std::string script;

private:
    std::string NextGesture() {
        engine::Scene& scene = *_runtime.ActiveScene();
        const float width = static_cast<float>(scene.Screen().width);
        const float height = static_cast<float>(scene.Screen().height);
        std::vector<engine::Vec2> targets{{width * 0.5f, height * 0.5f}};
        std::vector<engine::Vec2> guides;
        MechanicState phase = MechanicState::NONE;
        if (scene.HasContainer()) {
            engine::di::Container& container = scene.Container();
            phase = container.Resolve<MechanicManager>().GetMechanicState();
            const auto& screens = container.Resolve<UIManager::BaseSettings>();
            for (const auto& button : screens.RestartButtons)
                if (Chance(0.05)) targets.push_back(CentreOf(button->Object()));
            targets.push_back(CentreOf(screens.NextLevelButton->Object()));
            for (int i = 0; i < 3; ++i) targets.push_back(CentreOf(screens.UndoButton->Object()));
            for (const char* panel : {"swatch-panel", "object-buttons"})
                if (const engine::SceneObject* parent = scene.Find(panel))
                    for (const auto& button : parent->GetAllInChildren<engine::Button>())
                        targets.push_back(CentreOf(button->Object()));
            auto& observables = container.Resolve<GameObservables>();
            const auto camera = engine::Camera::Main(scene);
            if (observables.CurrentLevelObject && camera)
                if (const LevelObject* levelObject = observables.CurrentLevelObject->Value().Get())
                    for (int i = 0; engine::SceneObject* part = Part(*levelObject, i); ++i)
                        guides.push_back(
                            WorldToScreen(*camera, part->Transform().Position(), scene.Screen()));
        }
        const auto anywhere = [&] {
            return engine::Vec2{Uniform(0.0f, width), Uniform(0.0f, height)};
        };
        const auto pick = [&](const std::vector<engine::Vec2>& from) {
            return from.empty() ? anywhere() : from[Index(from.size())];
        };

        std::string lines =
            "frames " + std::to_string(Index(phase == MechanicState::KNIT ? 40 : 15)) + "\n";
        const double roll = Uniform(0.0f, 1.0f);
        if (roll < 0.15) {
            lines += "tap " + Point(anywhere()) + "\n";
        } else if (roll < 0.6) {
            lines += "tap " + Point(pick(targets)) + "\n";
        } else if (roll < 0.8) {
            const bool atGuide = phase == MechanicState::UI && !guides.empty() && Chance(0.8);
            // Drawn one statement each: the operands of + are evaluated in no fixed order, and
            // a seed must play the same with every compiler.
            const float seconds = Uniform(0.05f, 1.5f);
            const engine::Vec2 at = atGuide ? pick(guides) : anywhere();
            lines += "hold " + Point(at) + " " + std::to_string(seconds) + "\n";
        } else {
            lines += "press " + Point(anywhere()) + "\n";
            for (std::size_t i = 0, moves = 1 + Index(5); i < moves; ++i) {
                const std::size_t frames = Index(20);
                const engine::Vec2 to = guides.empty() || Chance(0.5) ? anywhere() : pick(guides);
                lines += "move " + Point(to) + "\nframes " + std::to_string(frames) + "\n";
            }
            lines += "release\n";
        }
        return lines;
    }

    static std::string Point(engine::Vec2 at) {
        return std::to_string(at.x) + " " + std::to_string(at.y);
    }
    float Uniform(float from, float to) {
        return std::uniform_real_distribution<float>(from, to)(_random);
    }
    std::size_t Index(std::size_t count) {
        return std::uniform_int_distribution<std::size_t>(0, count - 1)(_random);
    }
    bool Chance(double p) { return std::bernoulli_distribution(p)(_random); }

    engine::Runtime& _runtime;
    std::mt19937 _random;
    std::uint64_t _end;
    std::optional<engine::ScriptedInput> _gesture;
};

struct RandomCase {
    int level;
    std::uint32_t seed;

    friend void PrintTo(const RandomCase& row, std::ostream* out) {
        *out << "level " << row.level << ", seed " << row.seed;
    }
};

class RandomPlayTest : public ::testing::TestWithParam<RandomCase> {};

// Whatever random input leaves behind, the autoplay finishes the level from there and the next
// level is saved. On a failure the script printed replays it:
// knitting --settings FILE --script SCRIPT --autoplay.
TEST_P(RandomPlayTest, AfterRandomInputTheAutoplayFinishesTheLevel) {
    const RandomCase row = GetParam();
    engine::TypeRegistry types;
    RegisterGameTypes(types);
    const engine::Content content = engine::Content::Load(KNITTING_CONTENT_DIR, types);
    engine::StoredSettings settings;
    settings.SetInt(SettingKey::LEVEL, row.level);
    engine::Runtime runtime(content, types, settings);
    RandomPlayer random(runtime, row.seed, 2000);
    Autoplay autoplay(runtime, 1, &random);
    runtime.SetInputSource(&autoplay);
    bool finished = false;
    runtime.OnSceneLoaded([&](engine::Scene& scene) {
        if (scene.Index() != 1) return;
        scene.Container().Resolve<GameStateManager>().GameStateValue.AsStream().Subscribe(
            [&](const GameStates& state) {
                finished = finished || state == GameStates::FinishState;
            });
    });
    runtime.Start();
    // The furthest phase the random input itself reached; these seeds take it into placing.
    MechanicState reached = MechanicState::NONE;
    // Random input may finish a level itself: the autoplay finishes the one it takes over.
    std::optional<int> handedOver;
    while (!autoplay.Finished()) {
        runtime.Step();
        if (!handedOver && random.Finished()) handedOver = settings.GetInt(SettingKey::LEVEL, 0);
        engine::Scene* scene = runtime.ActiveScene();
        if (random.Finished() || !scene || scene->Index() != 1 || !scene->HasContainer()) continue;
        reached =
            std::max(reached, scene->Container().Resolve<MechanicManager>().GetMechanicState());
    }

    const std::string replay = "level " + std::to_string(row.level) + ", seed " +
                               std::to_string(row.seed) + ", script:\n" + random.script;
    EXPECT_EQ(autoplay.Failure(), "") << replay;
    EXPECT_TRUE(finished) << replay;
    EXPECT_EQ(settings.GetInt(SettingKey::LEVEL), (handedOver.value_or(-1) + 1) % 3) << replay;
    EXPECT_GE(reached, MechanicState::UI) << replay;
}

// Level 1, seed 1553: the random input finishes the level itself and moves on to the next.
INSTANTIATE_TEST_SUITE_P(Seeded, RandomPlayTest,
                         ::testing::Values(RandomCase{0, 11}, RandomCase{0, 12}, RandomCase{1, 21},
                                           RandomCase{1, 22}, RandomCase{1, 1553},
                                           RandomCase{2, 31}, RandomCase{2, 33}));

}  // namespace
}  // namespace knitting
