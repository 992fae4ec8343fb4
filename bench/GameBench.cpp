// What a frame and a scene load cost: the game scene loaded from content, and one frame of the
// idle game scene. Run with `./dev bench`.

#include <benchmark/benchmark.h>

#include <optional>

#include "engine/content/Content.h"
#include "engine/content/TypeRegistry.h"
#include "engine/runtime/Runtime.h"
#include "engine/storage/StoredSettings.h"
#include "game/wiring/GameTypes.h"

namespace {

// The runtime is declared last and so destroyed first, while the content, types and settings it
// was built from still exist. The constructor also runs the first frame, keeping startup out of
// the timings.
struct Game {
    Game() {
        knitting::RegisterGameTypes(types);
        content.emplace(engine::Content::Load(KNITTING_CONTENT_DIR, types));
        runtime.emplace(*content, types, settings);
        runtime->Start();
        runtime->Step();
    }
    engine::TypeRegistry types;
    std::optional<engine::Content> content;
    engine::StoredSettings settings;
    std::optional<engine::Runtime> runtime;
};

void LoadContent(benchmark::State& state) {
    // Registered once outside the loop, so the timing covers loading alone.
    engine::TypeRegistry types;
    knitting::RegisterGameTypes(types);
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::Content::Load(KNITTING_CONTENT_DIR, types));
}
BENCHMARK(LoadContent)->Unit(benchmark::kMicrosecond);

void LoadGameScene(benchmark::State& state) {
    Game game;
    for (auto _ : state) {
        // Times the load together with the frame that follows it.
        game.runtime->LoadScene(1);
        game.runtime->Step();
    }
}
BENCHMARK(LoadGameScene)->Unit(benchmark::kMicrosecond);

void IdleFrame(benchmark::State& state) {
    Game game;
    game.runtime->Step();
    for (auto _ : state) game.runtime->Step();
    // Counting an iteration as one item makes the report show frames per second.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(IdleFrame);

}  // namespace
