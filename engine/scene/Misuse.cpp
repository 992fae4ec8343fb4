/*
 * Turns a type's runtime name into a short one for messages.
 */
#include "engine/scene/Misuse.h"

#include <cxxabi.h>

#include <cctype>
#include <cstdlib>
#include <memory>

namespace engine {

std::string TypeName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, so it is released with free. If demangling
    // fails, the raw name is used.
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    std::string full = status == 0 ? demangled.get() : type.name();
    const std::string anonymous = "(anonymous namespace)::";
    for (auto at = full.find(anonymous); at != std::string::npos; at = full.find(anonymous))
        full.erase(at, anonymous.size());
    // Drop namespace qualifiers (lower-case by convention), keep class nesting.
    std::string name;
    // Start of the piece not yet written out. For "engine::Live<game::Hud>", "engine::" is
    // dropped, "Live<" is kept, "game::" is dropped and "Hud>" is kept, giving "Live<Hud>";
    // "Runtime::Loaded" stays whole because its first piece starts with a capital.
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
    return name;
}

}  // namespace engine
