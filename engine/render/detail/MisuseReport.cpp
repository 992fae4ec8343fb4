/*
 * Writes a prefixed diagnostic to standard error, passing its text through OneLine first.
 */
#include "engine/render/detail/MisuseReport.h"

#include <iostream>

#include "engine/scene/Misuse.h"

namespace engine::detail {

void ReportMisuse(std::string_view what) {
    std::cerr << "misuse: " << OneLine(what) << '\n';
}

}  // namespace engine::detail
