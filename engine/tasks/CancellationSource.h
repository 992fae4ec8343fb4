#pragma once

#include <memory>

#include "engine/tasks/CancellationToken.h"

namespace engine {

// The owning side of a cancellation. Copies share one cancellation, and a move is a copy, so no
// source is ever left empty. Releasing every source leaves its tokens valid: a cancelled token
// stays cancelled, an uncancelled one can no longer be cancelled.
//
// Cancel only raises the flag; whatever waits on a token sees it at its next frame step, never
// inside this call.
class CancellationSource {
public:
    CancellationSource() : _cancelled(std::make_shared<bool>(false)) {}
    CancellationSource(const CancellationSource&) = default;
    CancellationSource& operator=(const CancellationSource&) = default;

    CancellationToken Token() const { return CancellationToken(_cancelled); }
    void Cancel() { *_cancelled = true; }
    bool IsCancelled() const { return *_cancelled; }

private:
    std::shared_ptr<bool> _cancelled;
};

}  // namespace engine
