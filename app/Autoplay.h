#pragma once

#include "app/FrameScript.h"
#include "engine/input/InputSource.h"
#include "engine/math/Vector.h"

namespace engine {
class Runtime;
class Scene;
}  // namespace engine

namespace knitting {

// Plays the current level the way a player would, with touches: the first tap, six knit taps
// (each after picking a colour, and waiting for the run to end), a tap per stitch, then for each
// part a held touch at its guide until it snaps, until the level is finished.
class Autoplay : public engine::InputSource {
public:
    explicit Autoplay(engine::Runtime& runtime);

    engine::InputFrame Next(const engine::Clock& clock) override;
    bool Finished() const override { return _script.Done(); }

private:
    FrameScript Play();
    engine::Scene* GameScene() const;

    engine::Runtime& _runtime;
    FrameScript _script;
};

}  // namespace knitting
