#pragma once

#include <cstddef>
#include <string_view>
#include <tuple>

namespace engine {

class Content;

// What of the object a reference field names the game clones while it runs. A clone receives
// no injection, so content cannot put a behaviour that needs it there.
enum class Cloned { None, Children, FirstChild };

struct FieldOptions {
    bool optional = false;     // may be absent from authored content; keeps its default
    std::size_t minCount = 0;  // an array must hold at least this many entries
    Cloned cloned = Cloned::None;
};

// One authored field of a behaviour or record: the name content uses and the member it fills.
template <class T, class F>
struct FieldInfo {
    std::string_view name;
    F T::*member;
    FieldOptions options;
};

template <class T, class F>
constexpr FieldInfo<T, F> Field(std::string_view name, F T::*member, FieldOptions options = {}) {
    return {name, member, options};
}

// What a type's `Validate` reports a broken rule to; the content loader turns it into a message
// naming the file and the JSON pointer of the value.
class ContentCheck {
public:
    virtual void Fail(std::string_view field, std::string_view message) = 0;
    void Require(bool holds, std::string_view field, std::string_view message) {
        if (!holds) Fail(field, message);
    }
    // The content being loaded, every file read, for a rule that ties one file to another; null
    // outside a load.
    virtual const Content* Loading() const { return nullptr; }

protected:
    ~ContentCheck() = default;
};

// The one friend through which the platform reaches a type's private field list, its `Construct`
// injection method and its `Validate` rules. A type opts in with:
//     friend struct engine::Reflect;
//     static constexpr auto Fields() { return std::tuple{engine::Field("_x", &T::_x)}; }
struct Reflect {
    template <class T>
    static constexpr bool HasFields = requires {
        T::Fields();
    };

    template <class T>
    static constexpr auto Fields() {
        if constexpr (HasFields<T>) {
            return T::Fields();
        } else {
            return std::tuple<>{};
        }
    }

    template <class T>
    static constexpr bool HasConstruct = requires {
        &T::Construct;
    };

    template <class T>
    static constexpr auto ConstructMethod() {
        return &T::Construct;
    }

    template <class T, class Check>
    static void Validate(const T& value, Check& check) {
        if constexpr (requires { T::Validate(value, check); }) T::Validate(value, check);
    }
};

}  // namespace engine
