#pragma once

#include <string_view>

namespace engine::detail {

// One line "misuse: <what>" on standard error, for a misuse the game does not check for and the
// platform answers by doing nothing: a throw would stop a frame the player is in.
void ReportMisuse(std::string_view what);

}  // namespace engine::detail
