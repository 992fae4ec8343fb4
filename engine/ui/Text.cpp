/*
 * Checks a label's authored font size and font, opening the font file only once its path is known
 * to be absolute.
 */
#include "engine/ui/Text.h"

#include <array>
#include <fstream>

namespace engine {

namespace {

// Whether `file` opens and starts as a TrueType, OpenType or TrueType collection file does.
bool ReadableFont(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::array<char, 4> tag{};
    // A file that is missing or shorter than four bytes fails here, before its tag is compared.
    if (!in.read(tag.data(), tag.size())) return false;
    const std::string_view start(tag.data(), tag.size());
    // The length is spelled out because the first tag begins with a zero byte, where a view made
    // from the literal alone would end.
    return start == std::string_view("\0\1\0\0", 4) || start == "OTTO" || start == "true" ||
           start == "ttcf";
}

}  // namespace

void Text::Validate(const Text& text, ContentCheck& check) {
    check.Require(text._fontSize > 0.0f, "fontSize", "must be positive");
    if (!text._font.starts_with('/'))
        check.Fail("font", "must be an absolute path, not '" + text._font + "'");
    else if (!ReadableFont(text._font))
        check.Fail("font", "cannot be read as a TrueType or OpenType font: '" + text._font + "'");
}

}  // namespace engine
