/*
 * Turns single JSON values into checked C++ values and throws ContentError at the first one that
 * does not fit. The templates in the header choose a function here by member type and pass down
 * the pointer of the value being read. Scalar readers check the JSON type first and the range
 * second, and convert last. Resolve functions read a name as a string, look it up through the
 * context and refuse a null result, so their callers get something that exists.
 */
#include "engine/content/FieldReader.h"

#include <algorithm>
#include <cmath>

#include "engine/content/ContentError.h"
#include "engine/scene/Misuse.h"

namespace engine {

// Does not return, and the callers rely on that: ResolveObject dereferences its pointer right
// after the check that calls this.
void FieldReader::Fail(const Pointer& at, std::string_view message) const {
    throw ContentError(_file, at.to_string(), message);
}

std::string FieldReader::Describe(const Json& node) {
    constexpr std::size_t longest = 40;
    switch (node.type()) {
        case Json::value_t::array:
            return "an array of " + std::to_string(node.size());
        case Json::value_t::object:
            return "a JSON object";
        default: {
            // Escaped to ASCII, so that shortening cannot split a character.
            std::string text = node.dump(-1, ' ', true);
            // A dump of 41 characters or more keeps its first 37 and gains three dots, 40 in all.
            if (text.size() > longest) text = text.substr(0, longest - 3) + "...";
            return text;
        }
    }
}

void FieldReader::FailType(const Json& node, const Pointer& at, std::string_view expected) const {
    Fail(at, "expected " + std::string(expected) + ", found " + Describe(node));
}

void FieldReader::RequireObject(const Json& node, const Pointer& at) const {
    if (!node.is_object()) FailType(node, at, "a JSON object");
}

void FieldReader::RequireArray(const Json& node, const Pointer& at) const {
    if (!node.is_array()) FailType(node, at, "an array");
    // 1000 entries pass and 1001 fail, before the caller sizes a vector from the node.
    if (node.size() > MaxListLength)
        Fail(at, "a list of " + std::to_string(node.size()) + " entries; content lists at most " +
                     std::to_string(MaxListLength));
}

// An empty `known` gets its own wording, since there would be no names to list.
void FieldReader::CheckKeys(const Json& node, const Pointer& at,
                            std::span<const std::string_view> known, std::string_view owner) const {
    for (const auto& [key, value] : node.items()) {
        if (std::find(known.begin(), known.end(), key) != known.end()) continue;
        std::string message = "unknown key; ";
        if (known.empty()) {
            message += std::string(owner) + " has no authored fields";
        } else {
            message += std::string(owner) + " has ";
            for (std::size_t i = 0; i < known.size(); ++i) {
                if (i > 0) message += ", ";
                message += known[i];
            }
        }
        Fail(at / key, message);
    }
}

bool FieldReader::ReadBool(const Json& node, const Pointer& at) const {
    if (!node.is_boolean()) FailType(node, at, "true or false");
    return node.get<bool>();
}

std::int64_t FieldReader::ReadInteger(const Json& node, const Pointer& at, std::int64_t min,
                                      std::int64_t max) const {
    // A number written with a fraction, even 3.0, is stored as a float and refused here.
    if (!node.is_number_integer()) FailType(node, at, "an integer");
    // Unsigned values are compared as unsigned, since one above the signed 64-bit maximum would
    // turn negative in get<std::int64_t>. They are tested against `max` only, so `min` must not be
    // above zero; Read passes the limits of the field's type, which satisfy this. For a
    // std::uint8_t field, 300 fails against 255, and -1 takes the signed branch and fails against
    // 0.
    const bool inRange = node.is_number_unsigned()
                             ? std::cmp_less_equal(node.get<std::uint64_t>(), max)
                             : node.get<std::int64_t>() >= min && node.get<std::int64_t>() <= max;
    if (!inRange)
        Fail(at, node.dump() + " is out of range (" + std::to_string(min) + " to " +
                     std::to_string(max) + ")");
    return node.get<std::int64_t>();
}

float FieldReader::ReadFloat(const Json& node, const Pointer& at) const {
    if (!node.is_number()) FailType(node, at, "a number");
    const double value = node.get<double>();
    // Must come before the cast: 1e39 is a finite double but too large for a float, and converting
    // it would be undefined.
    if (!std::isfinite(value) || std::abs(value) > std::numeric_limits<float>::max())
        Fail(at, node.dump() + " is out of range for a float");
    return static_cast<float>(value);
}

std::string FieldReader::ReadString(const Json& node, const Pointer& at,
                                    std::string_view expected) const {
    if (!node.is_string()) FailType(node, at, expected);
    return node.get<std::string>();
}

void FieldReader::ReadFloats(const Json& node, const Pointer& at, std::span<float> out,
                             std::string_view expected) const {
    // The length must match `out` exactly, so [1, 2] for a Vec3 reports "expected [x, y, z], found
    // an array of 2".
    if (!node.is_array() || node.size() != out.size()) FailType(node, at, expected);
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = ReadFloat(node[i], at / i);
}

// Expects a node already known to be an array, because size() of a string or number is 1. A
// `minCount` of zero accepts an empty list.
void FieldReader::CheckCount(const Json& node, const Pointer& at, std::size_t minCount) const {
    if (node.size() >= minCount) return;
    Fail(at, "needs at least " + std::to_string(minCount) +
                 (minCount == 1 ? " entry" : " entries") + ", has " + std::to_string(node.size()));
}

// `id` is handed back so that ReadLive can name the object if it lacks the wanted behaviour.
SceneObject& FieldReader::ResolveObject(const Json& node, const Pointer& at,
                                        std::string_view expected, std::string& id) {
    id = ReadString(node, at, expected);
    if (!_context.HasObjects()) Fail(at, "an asset cannot refer to a scene object");
    SceneObject* object = _context.FindObject(id);
    if (!object) Fail(at, "no object with id " + Quote(id));
    return *object;
}

// Children covers direct children only, each noted at the same pointer. An object without children
// notes nothing.
void FieldReader::NoteCloned(const SceneObject& object, const Pointer& at, Cloned cloned) {
    switch (cloned) {
        case Cloned::None:
            return;
        case Cloned::Children:
            for (int i = 0; i < object.ChildCount(); ++i)
                _context.ClonedAtRunTime(*object.Child(i), at);
            return;
        case Cloned::FirstChild:
            if (object.ChildCount() > 0) _context.ClonedAtRunTime(*object.Child(0), at);
            return;
    }
}

// A JSON null fails here as a non-string; Read has already handled null for optional references.
const Picture* FieldReader::ResolvePicture(const Json& node, const Pointer& at) {
    const std::string id = ReadString(node, at, "a picture id");
    const Picture* picture = _context.FindPicture(id);
    if (!picture) Fail(at, "no picture with id " + Quote(id));
    return picture;
}

const AudioClip* FieldReader::ResolveClip(const Json& node, const Pointer& at) {
    const std::string id = ReadString(node, at, "a clip id");
    const AudioClip* clip = _context.FindClip(id);
    if (!clip) Fail(at, "no clip with id " + Quote(id));
    return clip;
}

std::shared_ptr<Material> FieldReader::ResolveMaterial(const Json& node, const Pointer& at) {
    const std::string id = ReadString(node, at, "a material id");
    std::shared_ptr<Material> material = _context.FindMaterial(id);
    if (!material) Fail(at, "no material with id " + Quote(id));
    return material;
}

// An unknown name is reported at this reference, while an error inside the template's own file
// passes through unchanged.
const Template* FieldReader::ResolveTemplate(const Json& node, const Pointer& at) {
    const std::string name = ReadString(node, at, "a template name");
    const Template* found = _context.FindTemplate(name);
    if (!found) Fail(at, "no template " + Quote(name));
    return found;
}

}  // namespace engine
