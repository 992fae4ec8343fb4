#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/scene/Misuse.h"

namespace engine {

// A problem in authored content, as one line: the file, the JSON pointer of the bad value and
// what is wrong with it. Loading stops at the first one, so nothing half-loaded ever runs.
class ContentError : public std::runtime_error {
public:
    explicit ContentError(const std::string& line) : std::runtime_error(OneLine(line)) {}
    // "content/scenes/game.json: /objects/2/_ringParent: no object with id 'rings'"; without a
    // pointer when the problem is the whole file.
    ContentError(std::string_view file, std::string_view pointer, std::string_view message)
        : std::runtime_error(OneLine(Line(file, pointer, message))) {}

private:
    static std::string Line(std::string_view file, std::string_view pointer,
                            std::string_view message) {
        std::string line(file);
        line += ": ";
        if (!pointer.empty()) {
            line += pointer;
            line += ": ";
        }
        line += message;
        return line;
    }
};

}  // namespace engine
