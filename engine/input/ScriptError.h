#pragma once

#include <stdexcept>
#include <string>

#include "engine/scene/Misuse.h"

namespace engine {

// A script of input that cannot be played, in one line: where and what is wrong
// ("script.txt:3: unknown step 'jump'").
class ScriptError : public std::runtime_error {
public:
    explicit ScriptError(const std::string& what) : std::runtime_error(OneLine(what)) {}
};

}  // namespace engine
