/*
 * Keeps a material's named values in ordered containers and answers reads of absent names with a
 * default. The main colour goes through the same map as other colours, so a write by either route
 * is seen by both. Names arrive as string views, and a string is built only when a new one is
 * stored.
 */
#include "engine/render/Material.h"

#include "engine/scene/Misuse.h"

namespace engine {

namespace {

template <class Map, class Value>
void Assign(Map& properties, std::string_view property, const Value& value) {
    // The maps' transparent comparator lets find take the view without a temporary string, and a
    // known name is overwritten in place.
    if (const auto found = properties.find(property); found != properties.end()) {
        found->second = value;
    } else {
        properties.emplace(std::string(property), value);
    }
}

template <class Map>
typename Map::mapped_type Lookup(const Map& properties, std::string_view property) {
    // Using find rather than operator[] keeps a read from inserting the missing name.
    const auto found = properties.find(property);
    return found == properties.end() ? typename Map::mapped_type{} : found->second;
}

}  // namespace

std::shared_ptr<Material> Material::Copy() const {
    // The members are held by value, so later changes to either material do not reach the other.
    return std::make_shared<Material>(*this);
}

const std::string& Material::Name() const {
    return _name;
}

Color Material::MainColor() const {
    return GetColor(MainColorProperty);
}

void Material::SetMainColor(Color color) {
    SetColor(MainColorProperty, color);
}

int Material::GetInt(std::string_view property) const {
    return Lookup(_ints, property);
}

void Material::SetInt(std::string_view property, int value) {
    Assign(_ints, property, value);
}

Color Material::GetColor(std::string_view property) const {
    return Lookup(_colors, property);
}

void Material::SetColor(std::string_view property, Color value) {
    Assign(_colors, property, value);
}

void Material::EnableKeyword(std::string_view keyword) {
    if (!_keywords.contains(keyword)) _keywords.emplace(keyword);
}

void Material::DisableKeyword(std::string_view keyword) {
    if (const auto found = _keywords.find(keyword); found != _keywords.end())
        _keywords.erase(found);
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
    return _keywords.contains(keyword);
}

int Material::RenderQueue() const {
    // With the default shader queue of 2000, an override of -1 yields 2000 and an override of 3000
    // yields 3000.
    return _renderQueue == -1 ? _shaderQueue : _renderQueue;
}

void Material::SetRenderQueue(int queue) {
    // Checked before the assignment, so a throw leaves the previous queue in place.
    if (queue < -1)
        throw Misuse("render queue " + std::to_string(queue) + " of material '" + _name +
                     "': a queue is -1 (the shader's own) or 0 and above");
    _renderQueue = queue;
}

int Material::ShaderQueue() const {
    return _shaderQueue;
}

}  // namespace engine
