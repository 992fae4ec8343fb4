/*
 * Turns outside text and compiler type names into strings fit for a one-line message. Quote and
 * OneLine both run Escaped, which walks the text front to back and asks CharacterLength whether a
 * whole UTF-8 character starts there; they differ in whether quotes and backslashes are escaped
 * and the result is wrapped in quotes. TypeName demangles a type's name, then cuts lower-case
 * qualifiers and allocator arguments out of it.
 */
#include "engine/scene/Misuse.h"

#include <cxxabi.h>

#include <cctype>
#include <cstdlib>
#include <memory>

namespace engine {

namespace {

// The length of the well-formed UTF-8 character at the start of `text`, or 0.
std::size_t CharacterLength(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    // Reads the first byte unchecked, so `text` must not be empty; the loop condition in Escaped
    // ensures that.
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xbf;
    if (lead < 0x80) return 1;
    // Leads 0x80 to 0xc1 match no branch and give 0: continuation bytes cannot start a character,
    // and 0xc0 and 0xc1 could only start overlong forms.
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        if (lead == 0xe0) low = 0xa0;   // overlong
        if (lead == 0xed) high = 0x9f;  // surrogates
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        if (lead == 0xf0) low = 0x90;   // overlong
        if (lead == 0xf4) high = 0x8f;  // past U+10FFFF
    } else {
        return 0;
    }
    // The size check comes before any later byte is read. Only the second byte has a narrowed
    // range: e0 80 80 fails because 0x80 is below the 0xa0 set for lead e0.
    if (text.size() < length) return 0;
    if (byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xbf) return 0;
    return length;
}

std::string Escaped(std::string_view text, bool quoting) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size() + 2);
    while (!text.empty()) {
        const auto c = static_cast<unsigned char>(text.front());
        const std::size_t length = CharacterLength(text);
        // C1 controls and the line and paragraph separators are well formed but break a line
        // or a terminal all the same; their bytes are escaped.
        const bool control =
            (length == 2 && c == 0xc2 && static_cast<unsigned char>(text[1]) < 0xa0) ||
            (length == 3 && text.substr(0, 2) == "\xe2\x80" &&
             (text[2] == '\xa8' || text[2] == '\xa9'));
        if (length > 1 && !control) {
            out.append(text.substr(0, length));
            text.remove_prefix(length);
            continue;
        }
        // One byte is consumed, so decoding resumes right after a bad byte and a valid character
        // behind it survives. The control c2 85 takes two turns: c2 is escaped here, then 85 alone
        // has length 0 and is escaped too, giving \xc2\x85.
        text.remove_prefix(1);
        if (quoting && (c == '\\' || c == '\'')) {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else if (length != 1 || c < 0x20 || c == 0x7f) {
            out += "\\x";
            out += digits[c >> 4];
            out += digits[c & 0xf];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

}  // namespace

std::string Quote(std::string_view text) {
    // Built by appending: GCC 12 at -O3 wrongly warns (-Wrestrict) about `"'" + std::string`.
    std::string quoted(1, '\'');
    quoted += Escaped(text, true);
    quoted += '\'';
    return quoted;
}

std::string OneLine(std::string_view text) {
    return Escaped(text, false);
}

std::string TypeName(const std::type_info& type) {
    return TypeName(std::type_index(type));
}

std::string TypeName(std::type_index type) {
    int status = 0;
    // The demangler allocates its result with malloc, hence free as the deleter. If it fails, the
    // mangled name goes through the steps below instead.
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    std::string full = status == 0 ? demangled.get() : type.name();
    const std::string anonymous = "(anonymous namespace)::";
    for (auto at = full.find(anonymous); at != std::string::npos; at = full.find(anonymous))
        full.erase(at, anonymous.size());
    // Drop namespace qualifiers (lower-case by convention), keep class nesting.
    std::string name;
    // Start of the text not yet copied or dropped. For "engine::Live<engine::SceneObject>" the
    // first "engine" is dropped at its "::", "Live<" is copied at the bracket, the second "engine"
    // is dropped and "SceneObject>" is copied, leaving "Live<SceneObject>".
    std::size_t segment = 0;
    for (std::size_t i = 0; i < full.size(); ++i) {
        const char c = full[i];
        if (c == ':' && i + 1 < full.size() && full[i + 1] == ':') {
            const bool isNamespace = std::islower(static_cast<unsigned char>(full[segment])) != 0;
            if (!isNamespace) name.append(full, segment, i - segment + 2);
            ++i;
            segment = i + 1;
        } else if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') {
            name.append(full, segment, i - segment + 1);
            segment = i + 1;
        }
    }
    name.append(full, segment, std::string::npos);
    // The default allocator says nothing: "vector<LevelData>".
    const std::string allocator = ", allocator<";
    for (auto at = name.find(allocator); at != std::string::npos; at = name.find(allocator)) {
        // Depth starts at 1 for the bracket inside the search text, so the scan ends just past its
        // match even when the argument is itself a template. In "vector<LevelData,
        // allocator<LevelData> >" the space after it goes too, and the vector's own bracket stays.
        std::size_t end = at + allocator.size();
        for (int depth = 1; end < name.size() && depth > 0; ++end)
            depth += name[end] == '<' ? 1 : name[end] == '>' ? -1 : 0;
        while (end < name.size() && name[end] == ' ') ++end;
        name.erase(at, end - at);
    }
    return name;
}

}  // namespace engine
