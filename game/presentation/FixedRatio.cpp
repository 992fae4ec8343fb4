#include "game/presentation/FixedRatio.h"

#include <cmath>

#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>

#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"

namespace knitting {

namespace {

constexpr float DegreesToRadians = 0.017453292f;

// Whether a projection can stand for a view: a NaN or infinity would poison every point it maps,
// and one that cannot be inverted flattens the view (an aspect of 0 gives a height scale of 0).
// The determinant is taken in double, so a small but good projection does not underflow to 0.
bool IsUsable(const engine::Mat4& projection) {
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            if (!std::isfinite(engine::At(projection, row, column))) return false;
    return glm::determinant(glm::dmat4(projection)) != 0.0;
}

}  // namespace

void FixedRatio::Validate(const FixedRatio& fixedRatio, engine::ContentCheck& check) {
    check.Require(static_cast<bool>(fixedRatio.Object().Get<engine::Camera>()), "",
                  "a fixed horizontal view needs a Camera on the same object");
}

void FixedRatio::OnCreate() {
    _camera = Object().Get<engine::Camera>();
}

void FixedRatio::OnEnable() {
    CachePropertiesAndRecalculate();
}

void FixedRatio::OnLateUpdate() {
    if (CameraPropertyHasChanged()) CachePropertiesAndRecalculate();
}

void FixedRatio::OnDisable() {
    if (_camera) _camera->ResetProjection();
}

void FixedRatio::CacheCameraProperties() {
    _aspectRatio = _camera->Aspect();
    _fieldOfView = _camera->FieldOfView();
    _isOrthographic = _camera->Orthographic();
    _orthographicSize = _camera->OrthographicSize();
}

void FixedRatio::CachePropertiesAndRecalculate() {
    if (!_camera) return;
    CacheCameraProperties();
    if (_camera->Orthographic()) {
        RecalculateOrthographicMatrix();
    } else {
        RecalculatePerspectiveMatrix();
    }
}

bool FixedRatio::CameraPropertyHasChanged() const {
    if (!_camera) return false;
    // Plain inequality: a NaN on either side counts as a change, every frame.
    if (_aspectRatio != _camera->Aspect()) return true;
    if (_fieldOfView != _camera->FieldOfView()) return true;
    if (_isOrthographic != _camera->Orthographic()) return true;
    if (_orthographicSize != _camera->OrthographicSize()) return true;
    return false;
}

void FixedRatio::RecalculatePerspectiveMatrix() {
    const float n = _camera->NearClipPlane();
    const float f = _camera->FarClipPlane();
    const float fov = _camera->FieldOfView();
    const float a = _camera->Aspect();

    const float A = n + n;
    // The half angle first, then into radians.
    const float t = std::tan((fov * 0.5f) * DegreesToRadians);
    const float W = A * t;
    const float H = W / a;

    engine::Mat4 m(0.0f);
    engine::SetAt(m, 0, 0, A / W);
    engine::SetAt(m, 1, 1, A / H);
    engine::SetAt(m, 2, 2, -(n + f) / (f - n));
    engine::SetAt(m, 2, 3, -(A * f) / (f - n));
    engine::SetAt(m, 3, 2, -1.0f);
    SetProjection(m);
}

void FixedRatio::RecalculateOrthographicMatrix() {
    const float s = _camera->OrthographicSize();
    const float a = _camera->Aspect();
    const float n = _camera->NearClipPlane();
    const float f = _camera->FarClipPlane();

    const float W = s + s;
    const float H = W / a;

    engine::Mat4 m(0.0f);
    engine::SetAt(m, 0, 0, 2.0f / W);
    engine::SetAt(m, 1, 1, 2.0f / H);
    engine::SetAt(m, 2, 2, -2.0f / (f - n));
    engine::SetAt(m, 2, 3, -(n + f) / (f - n));
    engine::SetAt(m, 3, 3, 1.0f);
    SetProjection(m);
}

void FixedRatio::SetProjection(const engine::Mat4& projection) {
    if (IsUsable(projection)) _lastGoodProjection = projection;
    // Also after a re-enable with degenerate values: the disable callback gave the camera its
    // own projection back, and the fixed view should hold on.
    if (_lastGoodProjection) _camera->SetCustomProjection(*_lastGoodProjection);
}

}  // namespace knitting
