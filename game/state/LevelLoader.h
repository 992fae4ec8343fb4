#pragma once

#include "engine/scene/Behaviour.h"

namespace knitting {

// The boot scene's hand-over: loads the game scene as soon as it is created.
class LevelLoader : public engine::Behaviour {
protected:
    void OnCreate() override;
};

}  // namespace knitting
