#pragma once

#include <cstdint>

#include "engine/math/Color.h"
#include "game/presentation/ParticleManager.h"

// The events that components exchange on the event bus. Each is a value record, copied into
// every handler.

namespace knitting {

// A colour swatch was picked.
struct SignalColorSelected {
    explicit SignalColorSelected(engine::Color colorType) : _colorType(colorType) {}
    engine::Color ColorType() const { return _colorType; }

private:
    engine::Color _colorType;
};

// A knit step began.
struct SignalMovementStarted {};

// The knit step's run animation ended.
struct SignalMovementEnded {};

// The sewing machine reached a stitch point.
struct SignalSewingEnded {};

// An object button was pressed; the index is the part's.
struct SignalObjectSelected {
    explicit SignalObjectSelected(std::int32_t objectIndex) : _objectIndex(objectIndex) {}
    std::int32_t ObjectIndex() const { return _objectIndex; }

private:
    std::int32_t _objectIndex;
};

// A placement copy reached its placement guide and starts to snap onto it.
struct SignalObjectPlaced {};

// The undo button was pressed.
struct SignalUndo {};

// The next-level button was pressed.
struct SignalSaveLevel {};

// Play an effect.
struct SignalPlayParticle {
    explicit SignalPlayParticle(ParticleManager::ParticleType particleType)
        : ParticleType(particleType) {}
    ParticleManager::ParticleType ParticleType;
};

}  // namespace knitting
