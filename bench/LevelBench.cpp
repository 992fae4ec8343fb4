// Whole levels played headless by autoplay, and steady frames in each phase of a level, with
// the heap allocations a frame makes (a steady frame should make none).

#include <benchmark/benchmark.h>

#include <optional>

#include "app/Autoplay.h"
#include "engine/content/Content.h"
#include "engine/content/TypeRegistry.h"
#include "engine/di/Container.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/storage/StoredSettings.h"
#include "game/state/GameStateManager.h"
#include "game/state/MechanicManager.h"
#include "game/wiring/GameTypes.h"
#include "tests/support/HeapCounter.h"

namespace {

// Leaves the runtime unstarted, so that a benchmark can connect its autoplayer first and have it
// count the first scene load.
struct Game {
    Game() {
        knitting::RegisterGameTypes(types);
        content.emplace(engine::Content::Load(KNITTING_CONTENT_DIR, types));
        runtime.emplace(*content, types, settings);
    }
    engine::TypeRegistry types;
    std::optional<engine::Content> content;
    engine::StoredSettings settings;
    std::optional<engine::Runtime> runtime;
};

void WholeLevel(benchmark::State& state) {
    Game game;
    std::int64_t frames = 0;
    for (auto _ : state) {
        // A new player for each iteration starts with a load count of zero, so it waits for a game
        // scene loaded after its own creation.
        knitting::Autoplay autoplay(*game.runtime, 1);
        game.runtime->SetInputSource(&autoplay);
        game.runtime->Start();
        while (!autoplay.Finished()) {
            game.runtime->Step();
            ++frames;
        }
        // The runtime holds a plain pointer to the player, which is destroyed at the end of this
        // iteration, so it is disconnected first.
        game.runtime->SetInputSource(nullptr);
    }
    // The total over the whole benchmark, divided by the measured time because of the rate flag.
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(WholeLevel)->Unit(benchmark::kMillisecond);

// Plays until the level reaches `phase` (or the finish), then stops touching the screen and
// measures the frames that follow.
void SteadyFrame(benchmark::State& state, knitting::MechanicState phase, bool finished) {
    Game game;
    knitting::Autoplay autoplay(*game.runtime, 1);
    game.runtime->SetInputSource(&autoplay);
    game.runtime->Start();
    // Answers false until a scene with a container is active. When finished is set, the game state
    // decides and phase is not consulted.
    const auto reached = [&] {
        engine::Scene* scene = game.runtime->ActiveScene();
        if (!scene || !scene->HasContainer()) return false;
        auto& container = scene->Container();
        if (finished)
            return container.Resolve<knitting::GameStateManager>().GameStateValue.Value() ==
                   knitting::GameStates::FinishState;
        return container.Resolve<knitting::MechanicManager>().GetMechanicState() == phase;
    };
    while (!reached()) game.runtime->Step();
    // Without an input source the script is no longer resumed, so the level isn't played on past
    // the chosen phase.
    game.runtime->SetInputSource(nullptr);
    for (int i = 0; i < 120; ++i) game.runtime->Step();  // let what the last input began settle

    std::size_t allocations = 0;
    for (auto _ : state) {
        // Created anew for each frame, so its count covers that single step.
        const engine::testing_support::HeapCounter heap;
        game.runtime->Step();
        allocations += heap.Allocations();
    }
    // Averaged over the iterations: 30 allocations in 10 frames show as 3, and a single one in 100
    // frames as 0.01.
    state.counters["allocations/frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK_CAPTURE(SteadyFrame, Knit, knitting::MechanicState::KNIT, false);
BENCHMARK_CAPTURE(SteadyFrame, Sewing, knitting::MechanicState::SEWING, false);
BENCHMARK_CAPTURE(SteadyFrame, PlacingParts, knitting::MechanicState::UI, false);
BENCHMARK_CAPTURE(SteadyFrame, Finished, knitting::MechanicState::COMPLETE, true);

}  // namespace
