#pragma once

namespace engine {
class StoredSettings;
}

namespace knitting {

// The stored level number as every reader takes it: 0, 1 or 2. The game writes nothing else,
// so another value (damaged storage, another writer) is read as the first level rather than
// indexing past the level table.
int ReadStoredLevel(const engine::StoredSettings& settings);

}  // namespace knitting
