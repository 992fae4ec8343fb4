#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "engine/math/Color.h"

namespace engine {

// A material: the main colour (stored as the colour property "_BaseColor", so the two are one
// value), integer and colour properties by name, shader keywords and the render queue. Headless,
// nothing is drawn, but every value is kept.
//
// Setting a property that already exists never allocates, so a colour can be animated every
// frame.
class Material {
public:
    Material() = default;
    explicit Material(std::string name) : _name(std::move(name)) {}

    // A new material with the same values.
    std::shared_ptr<Material> Copy() const;

    const std::string& Name() const;
    Color MainColor() const;  // opaque white until set
    void SetMainColor(Color color);
    int GetInt(std::string_view property) const;  // absent: 0
    void SetInt(std::string_view property, int value);
    Color GetColor(std::string_view property) const;  // absent: all channels 0
    void SetColor(std::string_view property, Color value);
    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;
    // -1 gives back the queue that the shader defines (ShaderQueue()). Any other negative value
    // is a misuse and changes nothing.
    int RenderQueue() const;
    void SetRenderQueue(int queue);
    int ShaderQueue() const;

private:
    static constexpr int DefaultShaderQueue = 2000;
    static constexpr std::string_view MainColorProperty = "_BaseColor";

    std::string _name;
    std::map<std::string, int, std::less<>> _ints;
    std::map<std::string, Color, std::less<>> _colors{
        {std::string(MainColorProperty), Color{1.0f, 1.0f, 1.0f, 1.0f}}};
    std::set<std::string, std::less<>> _keywords;
    int _renderQueue = -1;  // -1: the shader's
    int _shaderQueue = DefaultShaderQueue;
};

}  // namespace engine
