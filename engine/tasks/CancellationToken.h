#pragma once

#include <memory>

namespace engine {

// The listening side of a cancellation. A default token is absent and never cancelled; a token
// from a source stays valid after the source is gone and keeps reading what the source last said.
class CancellationToken {
public:
    CancellationToken() = default;

    bool IsCancelled() const { return _cancelled && *_cancelled; }

private:
    friend class CancellationSource;
    explicit CancellationToken(std::shared_ptr<const bool> cancelled)
        : _cancelled(std::move(cancelled)) {}

    std::shared_ptr<const bool> _cancelled;
};

}  // namespace engine
