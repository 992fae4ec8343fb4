#pragma once

#include "engine/scene/Behaviour.h"

namespace knitting {

// The scene behaviour of one level's object: its stitches and placeable parts.
class LevelObject : public engine::Behaviour {};

}  // namespace knitting
