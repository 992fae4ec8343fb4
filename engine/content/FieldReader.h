#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/scene/BehaviourType.h"
#include "engine/scene/Live.h"
#include "engine/scene/Misuse.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneObject.h"

namespace engine {

class Material;
struct AudioClip;
struct Picture;
class Template;
namespace mesh {
struct Mesh;
}

// Reads authored values from JSON into members of their C++ type. `Read` has one branch per
// kind of member, mirroring `CopyField`, and carries the JSON pointer of every value down so
// that any problem is reported as one line naming the file and the place.
//
// Names of objects resolve against the objects of the file being read, which must all exist
// before the first reference is read; names of pictures, clips, materials and templates resolve
// against the content loaded so far.
class FieldReader {
public:
    using Json = nlohmann::json;
    using Pointer = Json::json_pointer;

    // What the names in one file refer to, and where its validation rules go.
    class Context {
    public:
        // The object with this id in the file being read, or null.
        virtual SceneObject* FindObject(std::string_view id) = 0;
        // False for the settings asset, whose records outlive every scene.
        virtual bool HasObjects() const = 0;
        virtual const Picture* FindPicture(std::string_view id) = 0;
        // Null when there is no such clip; a context that holds no clips keeps this default.
        virtual const AudioClip* FindClip(std::string_view) { return nullptr; }
        virtual std::shared_ptr<Material> FindMaterial(std::string_view id) = 0;
        // Loads the template on its first use. Null when there is no such template file; a
        // broken template file throws its own ContentError.
        virtual const Template* FindTemplate(std::string_view name) = 0;
        // Keeps a value's `Validate` rules for when every reference in the content resolves;
        // they report at `pointer`.
        virtual void Defer(std::string pointer, std::function<void(ContentCheck&)> rule) = 0;
        // The game clones `source` while it runs, as the reference at `at` says; a context that
        // makes no scenes keeps this default.
        virtual void ClonedAtRunTime(const SceneObject& /*source*/, const Pointer& /*at*/) {}

    protected:
        ~Context() = default;
    };

    FieldReader(std::string file, Context& context) : _file(std::move(file)), _context(context) {}

    const std::string& File() const { return _file; }
    [[noreturn]] void Fail(const Pointer& at, std::string_view message) const;

    // Reads every field of T from the JSON object `node`. `ownKeys` are keys the caller reads
    // itself ("type", "enabled"); any other key that is not a field is an error, so a typo
    // never passes silently.
    template <class T>
    void ReadFields(T& value, const Json& node, const Pointer& at,
                    std::initializer_list<std::string_view> ownKeys = {});

    // Reads one value. `options` are those of the field it belongs to: a null is accepted only
    // for an optional reference, and `minCount` bounds the field's own array.
    template <class F>
    void Read(F& value, const Json& node, const Pointer& at, const FieldOptions& options = {});

    // Reads the value under `key` of the JSON object `record` and says whether it was there.
    // An absent key is an error unless `options` make it optional; the value then keeps what
    // it held.
    template <class F>
    bool ReadKey(F& value, const Json& record, const Pointer& at, std::string_view key,
                 const FieldOptions& options = {});

    // Far past what any level needs (a few dozen), so that no authored list can make loading,
    // or what the game does once per entry, take unbounded time or memory.
    static constexpr std::size_t MaxListLength = 1000;

    void RequireObject(const Json& node, const Pointer& at) const;
    // An array of at most MaxListLength entries.
    void RequireArray(const Json& node, const Pointer& at) const;
    // Fails at the first key of `node` not in `known`, listing what `owner` has.
    void CheckKeys(const Json& node, const Pointer& at, std::span<const std::string_view> known,
                   std::string_view owner) const;

    // "an array of 2", "\"text\"", "2.5": what a wrong value was, for messages.
    static std::string Describe(const Json& node);

private:
    template <class B>
    void ReadLive(Live<B>& value, const Json& node, const Pointer& at, Cloned cloned);
    void NoteCloned(const SceneObject& object, const Pointer& at, Cloned cloned);

    [[noreturn]] void FailType(const Json& node, const Pointer& at,
                               std::string_view expected) const;
    bool ReadBool(const Json& node, const Pointer& at) const;
    std::int64_t ReadInteger(const Json& node, const Pointer& at, std::int64_t min,
                             std::int64_t max) const;
    float ReadFloat(const Json& node, const Pointer& at) const;
    std::string ReadString(const Json& node, const Pointer& at, std::string_view expected) const;
    void ReadFloats(const Json& node, const Pointer& at, std::span<float> out,
                    std::string_view expected) const;
    void CheckCount(const Json& node, const Pointer& at, std::size_t minCount) const;
    SceneObject& ResolveObject(const Json& node, const Pointer& at, std::string_view expected,
                               std::string& id);
    const Picture* ResolvePicture(const Json& node, const Pointer& at);
    const AudioClip* ResolveClip(const Json& node, const Pointer& at);
    std::shared_ptr<Material> ResolveMaterial(const Json& node, const Pointer& at);
    const Template* ResolveTemplate(const Json& node, const Pointer& at);
    // A shape description, as its shared mesh (ShapeReader.cpp).
    std::shared_ptr<const mesh::Mesh> ReadShape(const Json& node, const Pointer& at);

    std::string _file;
    Context& _context;
};

namespace detail {

template <class>
inline constexpr bool UnsupportedField = false;

template <class F>
inline constexpr bool IsReference =
    IsLive<F>::value || std::is_same_v<F, const Picture*> || std::is_same_v<F, const AudioClip*> ||
    std::is_same_v<F, const Template*> || std::is_same_v<F, std::shared_ptr<Material>>;

// Whether a value of type F can hold a reference to a scene object. Assets outlive every
// scene, so their fields must not.
template <class F>
constexpr bool RefersToSceneObjects() {
    if constexpr (IsLive<F>::value) {
        return true;
    } else if constexpr (IsVector<F>::value) {
        return RefersToSceneObjects<typename F::value_type>();
    } else if constexpr (Reflect::HasFields<F>) {
        return std::apply(
            [](const auto&... field) {
                return (RefersToSceneObjects<
                            std::remove_cvref_t<decltype(std::declval<F&>().*(field.member))>>() ||
                        ...);
            },
            Reflect::Fields<F>());
    } else {
        return false;
    }
}

}  // namespace detail

template <class T>
void FieldReader::ReadFields(T& value, const Json& node, const Pointer& at,
                             std::initializer_list<std::string_view> ownKeys) {
    RequireObject(node, at);
    const auto fields = Reflect::Fields<T>();
    {
        std::vector<std::string_view> known(ownKeys);
        std::apply([&](const auto&... field) { (known.push_back(field.name), ...); }, fields);
        CheckKeys(node, at, known, TypeName<T>());
    }
    std::apply(
        [&](const auto&... field) {
            (ReadKey(value.*(field.member), node, at, field.name, field.options), ...);
        },
        fields);
    // Rules may look through references at other values of the content, so they wait until
    // everything is read.
    _context.Defer(at.to_string(),
                   [&value](ContentCheck& check) { Reflect::Validate(value, check); });
}

template <class F>
bool FieldReader::ReadKey(F& value, const Json& record, const Pointer& at, std::string_view key,
                          const FieldOptions& options) {
    const std::string name(key);
    const auto found = record.find(name);
    if (found == record.end()) {
        if (!options.optional) Fail(at, "missing field " + Quote(name));
        return false;
    }
    Read(value, *found, at / name, options);
    return true;
}

template <class F>
void FieldReader::Read(F& value, const Json& node, const Pointer& at, const FieldOptions& options) {
    if constexpr (detail::IsReference<F>) {
        if (node.is_null() && options.optional) {
            value = F{};
            return;
        }
    }
    if constexpr (std::is_same_v<F, bool>) {
        value = ReadBool(node, at);
    } else if constexpr (std::is_enum_v<F>) {
        std::underlying_type_t<F> raw{};
        Read(raw, node, at);
        value = static_cast<F>(raw);
    } else if constexpr (std::is_integral_v<F>) {
        static_assert(std::in_range<std::int64_t>(std::numeric_limits<F>::max()),
                      "integer fields must fit in 64-bit signed JSON integers");
        value = static_cast<F>(
            ReadInteger(node, at, std::numeric_limits<F>::min(), std::numeric_limits<F>::max()));
    } else if constexpr (std::is_same_v<F, float>) {
        value = ReadFloat(node, at);
    } else if constexpr (std::is_same_v<F, std::string>) {
        value = ReadString(node, at, "a string");
    } else if constexpr (std::is_same_v<F, Vec2>) {
        float xy[2];
        ReadFloats(node, at, xy, "[x, y]");
        value = Vec2(xy[0], xy[1]);
    } else if constexpr (std::is_same_v<F, Vec3>) {
        float xyz[3];
        ReadFloats(node, at, xyz, "[x, y, z]");
        value = Vec3(xyz[0], xyz[1], xyz[2]);
    } else if constexpr (std::is_same_v<F, Color>) {
        float rgba[4];
        ReadFloats(node, at, rgba, "[r, g, b, a]");
        value = Color{rgba[0], rgba[1], rgba[2], rgba[3]};
    } else if constexpr (IsLive<F>::value) {
        ReadLive(value, node, at, options.cloned);
    } else if constexpr (std::is_same_v<F, const Picture*>) {
        value = ResolvePicture(node, at);
    } else if constexpr (std::is_same_v<F, const AudioClip*>) {
        value = ResolveClip(node, at);
    } else if constexpr (std::is_same_v<F, const Template*>) {
        value = ResolveTemplate(node, at);
    } else if constexpr (std::is_same_v<F, std::shared_ptr<Material>>) {
        value = ResolveMaterial(node, at);
    } else if constexpr (std::is_same_v<F, std::shared_ptr<const mesh::Mesh>>) {
        value = ReadShape(node, at);
    } else if constexpr (IsVector<F>::value) {
        RequireArray(node, at);
        CheckCount(node, at, options.minCount);
        value.clear();
        value.resize(node.size());
        // Elements are read in place, never moved afterwards: their validation rules hold
        // their addresses.
        const FieldOptions element{.cloned = options.cloned};
        for (std::size_t i = 0; i < node.size(); ++i) Read(value[i], node[i], at / i, element);
    } else if constexpr (Reflect::HasFields<F>) {
        ReadFields(value, node, at);
    } else {
        static_assert(detail::UnsupportedField<F>, "no content reader for this field type");
    }
}

template <class B>
void FieldReader::ReadLive(Live<B>& value, const Json& node, const Pointer& at, Cloned cloned) {
    std::string id;
    if constexpr (std::is_same_v<B, SceneObject>) {
        SceneObject& object = ResolveObject(node, at, "an object id", id);
        value = Live<SceneObject>(object);
        NoteCloned(object, at, cloned);
    } else {
        static_assert(std::is_base_of_v<Behaviour, B>,
                      "a live reference field names a scene object or a behaviour");
        const SceneObject& object =
            ResolveObject(node, at, "the id of an object with a " + TypeName<B>(), id);
        Live<B> found = object.Get<B>();
        if (!found) Fail(at, "object " + Quote(id) + " has no " + TypeName<B>());
        value = found;
    }
}

}  // namespace engine
