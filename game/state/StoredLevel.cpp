/*
 * Reads the stored level: 2 stays 2, while 3 or -1 gives 0 and the stored value is left as it is.
 */
#include "game/state/StoredLevel.h"

#include "engine/storage/StoredSettings.h"
#include "game/state/SettingKey.h"

namespace knitting {

int ReadStoredLevel(const engine::StoredSettings& settings) {
    const int level = settings.GetInt(SettingKey::LEVEL, 0);
    return level >= 0 && level <= 2 ? level : 0;
}

}  // namespace knitting
