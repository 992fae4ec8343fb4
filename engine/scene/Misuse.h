#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>

namespace engine {

// The platform's report of misuse by the caller (an undeclared event, a missing registration, an
// operation through a destroyed reference). It says what was wrong and how to mend it.
class Misuse : public std::logic_error {
public:
    explicit Misuse(const std::string& what) : std::logic_error(what) {}
};

// The readable name of a type, without the namespaces ("GameObservables").
std::string TypeName(const std::type_info& type);
std::string TypeName(std::type_index type);

// Authored text (a name, an id, a value) for a one-line message: in single quotes, with quotes,
// backslashes, control characters and bytes that are not UTF-8 escaped ('swatch\nred',
// '\xff'), so that no name can break the line or the terminal.
std::string Quote(std::string_view text);
// A whole message made safe the same way, without quotes and leaving quotes and backslashes as
// they are: a line that holds text from outside stays one line of UTF-8.
std::string OneLine(std::string_view text);

template <class T>
std::string TypeName() {
    return TypeName(typeid(T));
}

}  // namespace engine
