#pragma once

#include <memory>
#include <string>

#include "app/FrameScript.h"
#include "engine/input/InputSource.h"

namespace engine {
class Runtime;
class Scene;
}  // namespace engine

namespace knitting {

// Plays levels the way a player would, only by touches at screen positions, from wherever the
// level stands when it takes over: each frame it looks at the level and does what is next. The
// first tap; in the knitting a click on a swatch (the colours taken in turn) and a tap on the
// open screen, waiting for the run to end, until six knit steps count; a tap per stitch; for each
// part still to place a click on its object button and a held touch at its guide until it snaps
// (or, with a part already chosen, a click on undo to choose again); then the next-level button
// on the finish screen. It ends once the last level's next level has loaded.
//
// It holds nothing of a scene across a reload: each load of the game scene is played afresh, a
// reload before the finish (a restart) replays that level, and what it plays is found again in
// the new scene. A level it cannot finish ends it with a one-line failure.
class Autoplay : public engine::InputSource {
public:
    // With `first`, that input plays to its end before the autoplay takes over.
    Autoplay(engine::Runtime& runtime, int levels, engine::InputSource* first = nullptr);

    engine::InputFrame Next(const engine::Clock& clock) override;
    bool Finished() const override { return _script.Done(); }
    // Why the autoplay gave up, or empty.
    const std::string& Failure() const { return _failure; }

private:
    FrameScript Play();
    // Plays the scene until it has clicked the next-level button; it is never resumed once the
    // scene has been replaced.
    FrameScript PlayLevel(engine::Scene& scene);
    engine::Scene* GameScene() const;
    std::string Stuck(engine::Scene& scene, const std::string& why) const;

    engine::Runtime& _runtime;
    int _levels;
    engine::InputSource* _first;
    std::shared_ptr<int> _loads = std::make_shared<int>(0);
    bool _levelFinished = false;
    std::string _failure;
    FrameScript _script;
};

}  // namespace knitting
