#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/math/Color.h"

namespace engine {

// A material: the main colour (stored as the colour property "_BaseColor", so the two are one
// value), integer and colour properties by name, shader keywords and the render queue. Headless,
// nothing is drawn, but every value is kept.
class Material {
public:
    Material() = default;
    explicit Material(std::string name) : _name(std::move(name)) {}

    // A new material with the same values.
    std::shared_ptr<Material> Copy() const;

    const std::string& Name() const;
    Color MainColor() const;
    void SetMainColor(Color color);
    int GetInt(std::string_view property) const;  // absent: 0
    void SetInt(std::string_view property, int value);
    Color GetColor(std::string_view property) const;  // absent: all channels 0
    void SetColor(std::string_view property, Color value);
    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;
    // -1 gives back the queue that the shader defines (ShaderQueue()).
    int RenderQueue() const;
    void SetRenderQueue(int queue);
    int ShaderQueue() const;

private:
    std::string _name;
    // ... implementation's choice
};

}  // namespace engine
