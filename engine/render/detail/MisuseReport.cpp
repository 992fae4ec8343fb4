/*
 * Writes the report and returns, so the caller carries on.
 */
#include "engine/render/detail/MisuseReport.h"

#include <iostream>

namespace engine::detail {

void ReportMisuse(std::string_view what) {
    std::cerr << "misuse: " << what << '\n';
}

}  // namespace engine::detail
