// What drawing one frame of the game scene costs headless on Mesa's software renderer, at a
// phone's half and full resolution, with the draw calls and triangles it took.

#include <benchmark/benchmark.h>

#include <optional>

#include "engine/content/Content.h"
#include "engine/content/TypeRegistry.h"
#include "engine/display/HeadlessContext.h"
#include "engine/graphics/FrameTarget.h"
#include "engine/graphics/Renderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/storage/StoredSettings.h"
#include "game/wiring/GameTypes.h"

namespace {

// Loading, starting and warming up the game happen before the timed loop, so only drawing and
// finishing the frame are measured.
void DrawGameFrame(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    engine::TypeRegistry types;
    knitting::RegisterGameTypes(types);
    const engine::Content content = engine::Content::Load(KNITTING_CONTENT_DIR, types);
    engine::StoredSettings settings;
    engine::Runtime runtime(content, types, settings);
    runtime.SetScreenSize(width, height);
    runtime.Start();
    // Advances the scene past its first frames. The timed loop never steps the runtime, so each
    // iteration draws the same moment.
    for (int i = 0; i < 30; ++i) runtime.Step();

    engine::display::HeadlessContext context;
    std::optional<engine::graphics::FrameTarget> target(std::in_place, width, height);
    std::optional<engine::graphics::Renderer> renderer(std::in_place);
    target->Bind();
    engine::graphics::DrawStats stats;
    for (auto _ : state) {
        stats = renderer->Draw(*runtime.ActiveScene());
        target->Finish();
    }
    // Taken from the last iteration alone, which stands for all of them because the scene does not
    // change.
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["triangles"] = stats.triangles;
    // The optionals let the renderer and then the target be released here, while the context their
    // GL objects belong to still exists.
    renderer.reset();
    target.reset();
}
// The arguments are width and height. Real time also counts work done on threads other than the
// one running the loop.
BENCHMARK(DrawGameFrame)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
