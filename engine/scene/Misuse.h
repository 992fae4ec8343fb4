#pragma once

#include <stdexcept>
#include <string>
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

template <class T>
std::string TypeName() {
    return TypeName(typeid(T));
}

}  // namespace engine
