#pragma once

#include <string>
#include <tuple>

#include "engine/math/Color.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Reflect.h"

namespace engine {

struct Picture;

// A picture drawn in its element's rect, tinted by its colour, filled to a fraction: 0 shows
// none of it, 1 all. The fill grows from the left edge, or with "fillMethod": "radial" clockwise
// round the centre from the top. Without a picture it is a plain rect in its colour.
// As a pointer target it counts as under the pointer, and it covers what lies below it from the
// event system; a picture that is only decoration should not be one.
class Image final : public Behaviour {
public:
    // Null when it shows no picture.
    const engine::Picture* Picture() const { return _picture; }
    void SetPicture(const engine::Picture* picture) { _picture = picture; }

    float FillAmount() const { return _fillAmount; }
    // Clamped to 0 to 1, as a fill can show nothing else. NaN is a reported misuse and leaves
    // the fill as it was.
    void SetFillAmount(float amount);

    enum class Fill { Horizontal, Radial };
    Fill FillMethod() const { return _fillMethod == "radial" ? Fill::Radial : Fill::Horizontal; }

    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }

    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool target) { _raycastTarget = target; }

private:
    friend struct engine::Reflect;
    static constexpr auto Fields() {
        constexpr FieldOptions optional{.optional = true};
        return std::tuple{Field("picture", &Image::_picture, optional),
                          Field("fillAmount", &Image::_fillAmount, optional),
                          Field("raycastTarget", &Image::_raycastTarget, optional),
                          Field("color", &Image::_color, optional),
                          Field("fillMethod", &Image::_fillMethod, optional)};
    }
    static void Validate(const Image& image, ContentCheck& check);

    const engine::Picture* _picture = nullptr;
    float _fillAmount = 1.0f;
    bool _raycastTarget = true;
    Color _color{1.0f, 1.0f, 1.0f, 1.0f};
    std::string _fillMethod = "horizontal";
};

}  // namespace engine
