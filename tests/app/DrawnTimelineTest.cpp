/*
 * Autoplays a level twice from equal starting conditions, once drawing the active scene after the
 * steps and once not drawing, and compares the two recorded timelines as text. Both runs build
 * their own content, settings, runtime and stream, so drawing is the one difference between them.
 */
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/Autoplay.h"
#include "app/Timeline.h"
#include "engine/content/Content.h"
#include "engine/content/TypeRegistry.h"
#include "engine/display/HeadlessContext.h"
#include "engine/graphics/FrameTarget.h"
#include "engine/graphics/Renderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/storage/StoredSettings.h"
#include "game/wiring/GameTypes.h"

namespace knitting {
namespace {

constexpr int Width = 108;
constexpr int Height = 192;

// A level autoplayed as the program does, drawn after every frame when `draw` is given.
std::string PlayedTimeline(engine::graphics::Renderer* draw) {
    engine::TypeRegistry types;
    RegisterGameTypes(types);
    const engine::Content content = engine::Content::Load(KNITTING_CONTENT_DIR, types);
    engine::StoredSettings settings;
    std::ostringstream out;
    engine::Runtime runtime(content, types, settings);
    runtime.SetScreenSize(Width, Height);
    Autoplay autoplay(runtime, 1);
    runtime.SetInputSource(&autoplay);
    Timeline timeline(runtime, out);
    timeline.Attach();
    runtime.Start();
    // The bound of 300 seconds on the runtime's clock ends a run that never finishes, and the
    // expectation below then reports it.
    while (!autoplay.Finished() && runtime.Time().Now() < 300.0) {
        runtime.Step();
        timeline.AfterFrame();
        if (draw && runtime.ActiveScene()) draw->Draw(*runtime.ActiveScene());
    }
    EXPECT_TRUE(autoplay.Finished());
    return out.str();
}

TEST(DrawnTimelineTest, DrawingEveryFrameLeavesTheTimelineAsItIs) {
    // Declared first so that it is destroyed last, after the target and the renderer.
    engine::display::HeadlessContext context;
    engine::graphics::FrameTarget target(Width, Height);
    engine::graphics::Renderer renderer;
    target.Bind();
    const std::string drawn = PlayedTimeline(&renderer);
    // Two timelines cut short could also be equal, so the first must show that the level was
    // finished.
    EXPECT_NE(drawn.find("FinishState"), std::string::npos);
    EXPECT_EQ(drawn, PlayedTimeline(nullptr));
}

}  // namespace
}  // namespace knitting
