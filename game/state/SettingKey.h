#pragma once

namespace knitting {

// The stored-setting keys; the stored level number is the only one.
struct SettingKey {
    static constexpr const char* LEVEL = "CurrentLevel";
};

}  // namespace knitting
