#pragma once

#include <optional>

#include "engine/math/Matrix.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Live.h"
#include "engine/scene/Reflect.h"

namespace engine {
class Camera;
}

namespace knitting {

// Keeps the horizontal extent of the camera's view fixed: the camera's field of view
// (perspective) or orthographic size (orthographic) sets the width of the view instead of its
// height, so every screen shape shows the same width of the scene and the height follows the
// screen's aspect. It sits on the camera's own object and has no authored fields.
//
// While enabled the camera uses this projection, set at once by the enable callback and rebuilt
// after each frame's updates when the aspect, field of view, orthographic flag or orthographic
// size has changed. The clip planes are not watched: a change of only those keeps the old planes
// until a watched property changes or the behaviour is enabled again. While disabled the camera
// uses its own projection.
//
// Degenerate values (a near plane of 0, a far plane equal to the near one, an aspect of 0, a
// field of view or size of 0) give no projection: the last good one stays in force, or the
// camera's own if there never was one.
class FixedRatio : public engine::Behaviour {
protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnLateUpdate() override;
    void OnDisable() override;

private:
    friend struct engine::Reflect;
    // A camera on the same object.
    static void Validate(const FixedRatio& fixedRatio, engine::ContentCheck& check);

    void CacheCameraProperties();
    void CachePropertiesAndRecalculate();
    bool CameraPropertyHasChanged() const;
    void RecalculatePerspectiveMatrix();
    void RecalculateOrthographicMatrix();
    void SetProjection(const engine::Mat4& projection);

    // Found at creation; without one the behaviour does nothing.
    engine::Live<engine::Camera> _camera;
    float _aspectRatio = 0.0f;
    float _fieldOfView = 0.0f;
    bool _isOrthographic = false;
    float _orthographicSize = 0.0f;
    // The last projection built that had no NaN or infinity and could be inverted.
    std::optional<engine::Mat4> _lastGoodProjection;
};

}  // namespace knitting
