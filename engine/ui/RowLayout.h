#pragma once

#include <tuple>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Reflect.h"

namespace engine {

// Lays the active children of its object out in a row, centred on the object, `spacing` units
// apart, after each frame's updates. Children made at run time (cloned buttons) keep their
// template's pose otherwise, all on one spot.
class RowLayout : public Behaviour {
public:
    float Spacing() const { return _spacing; }

protected:
    void OnEnable() override { Arrange(); }
    void OnLateUpdate() override { Arrange(); }

private:
    void Arrange();

    friend struct engine::Reflect;
    static constexpr auto Fields() {
        return std::tuple{engine::Field("spacing", &RowLayout::_spacing, {.optional = true})};
    }

    float _spacing = 20.0f;
};

}  // namespace engine
