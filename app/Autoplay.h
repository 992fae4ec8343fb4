#pragma once

#include <memory>

#include "app/FrameScript.h"
#include "engine/input/InputSource.h"
#include "engine/math/Vector.h"

namespace engine {
class Runtime;
class Scene;
}  // namespace engine

namespace knitting {

// Plays levels the way a player would, only by touches at screen positions: the first tap; for
// each of the six knit steps a click on a swatch (the colours taken in turn) and a tap on the
// open screen, waiting for the run to end; a tap per stitch; for each part a click on its
// object button and a held touch at its guide until it snaps; then the next-level button on the
// finish screen. It ends once the last level's next level has loaded.
class Autoplay : public engine::InputSource {
public:
    Autoplay(engine::Runtime& runtime, int levels);

    engine::InputFrame Next(const engine::Clock& clock) override;
    bool Finished() const override { return _script.Done(); }

private:
    FrameScript Play();
    FrameScript PlayLevel(engine::Scene& scene);
    engine::Scene* GameScene() const;

    engine::Runtime& _runtime;
    int _levels;
    std::shared_ptr<int> _loads = std::make_shared<int>(0);
    FrameScript _script;
};

}  // namespace knitting
