#pragma once

#include "engine/reactive/Stream.h"
#include "engine/reactive/Subject.h"
#include "engine/reactive/Unit.h"

namespace engine::di {

// The container's per-frame ticks, for components that cannot hold a scene behaviour. The
// runtime calls `Tick` once a frame, in the update phase. A tick reaches the subscribers present
// when it began; one that subscribes during a tick first hears the next. Ticking allocates
// nothing. When the manager goes, its subscriptions end without anything being called.
class TickManager {
public:
    TickManager() = default;
    TickManager(const TickManager&) = delete;
    TickManager& operator=(const TickManager&) = delete;

    Stream<Unit> TickStream() { return _ticks.AsStream(); }
    void Tick() { _ticks.Next(Unit{}); }

private:
    Subject<Unit> _ticks;
};

}  // namespace engine::di
