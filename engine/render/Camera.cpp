/*
 * Picks a scene's main camera, supplies projection matrices and turns screen or viewport points
 * into world positions. The setters for the lens values store what they are given, and the ranges
 * are checked only when a matrix is derived from them. A custom projection takes precedence;
 * otherwise the matrix comes from the current values and the screen's aspect, or is the last one
 * that could be derived. Unprojection inverts whichever matrix is in force, so it follows a custom
 * projection too.
 */
#include "engine/render/Camera.h"

#include <cmath>
#include <numbers>

#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>
#include <glm/vec4.hpp>

#include "engine/render/detail/MisuseReport.h"
#include "engine/scene/Misuse.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace engine {

namespace {

bool AllFinite(const Mat4& m) {
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
            if (!std::isfinite(m[column][row])) return false;
    return true;
}

}  // namespace

Live<Camera> Camera::Main(const Scene& scene) {
    // Walked at each call rather than cached, so it can never name a camera that is gone.
    const auto find = [](const auto& self, const SceneObject& object) -> Camera* {
        for (const auto& behaviour : object.Behaviours()) {
            auto* camera = dynamic_cast<Camera*>(behaviour.get());
            // The flag alone is not enough: a flagged camera that is disabled or inactive is
            // passed over and the search goes on.
            if (camera && camera->_main && camera->IsActiveAndEnabled()) return camera;
        }
        // An object's own cameras come before those below it, and children go in order, so with
        // several candidates the first in hierarchy order wins.
        for (int i = 0; i < object.ChildCount(); ++i)
            if (Camera* found = self(self, *object.Child(i))) return found;
        return nullptr;
    };
    for (const auto& root : scene.Roots())
        if (Camera* found = find(find, *root)) return Live<Camera>(*found);
    return {};
}

float Camera::FieldOfView() const {
    return _fieldOfView;
}
// An angle of 180 or more, or of 0 or less, is kept and read back, but a perspective matrix cannot
// be derived from it and the last good one is used.
void Camera::SetFieldOfView(float degrees) {
    _fieldOfView = degrees;
}

float Camera::Aspect() const {
    const ScreenSize& screen = GetScene().Screen();
    // A screen without area gives 0, which DeriveProjection takes as having no projection to
    // derive.
    if (screen.height <= 0 || screen.width <= 0) return 0.0f;
    return static_cast<float>(screen.width) / static_cast<float>(screen.height);
}

bool Camera::Orthographic() const {
    return _orthographic;
}
void Camera::SetOrthographic(bool orthographic) {
    _orthographic = orthographic;
}
float Camera::OrthographicSize() const {
    return _orthographicSize;
}
void Camera::SetOrthographicSize(float size) {
    _orthographicSize = size;
}
float Camera::NearClipPlane() const {
    return _near;
}
// Zero or a negative distance is usable while orthographic; perspective needs both planes above 0.
void Camera::SetNearClipPlane(float distance) {
    _near = distance;
}
float Camera::FarClipPlane() const {
    return _far;
}
void Camera::SetFarClipPlane(float distance) {
    _far = distance;
}

Mat4 Camera::ProjectionMatrix() const {
    return _customProjection ? *_customProjection : OwnProjection();
}

// The fallback is refreshed only when a matrix is asked for, so values set and replaced between
// two requests never become the last good projection.
Mat4 Camera::OwnProjection() const {
    if (const std::optional<Mat4> derived = DeriveProjection()) _lastGoodProjection = *derived;
    return _lastGoodProjection;
}

std::optional<Mat4> Camera::DeriveProjection() const {
    const float aspect = Aspect();
    // The negated comparison turns down NaN as well as 0.
    if (!(aspect > 0.0f) || !std::isfinite(aspect)) return std::nullopt;
    // Equal planes would divide by zero below.
    if (!std::isfinite(_near) || !std::isfinite(_far) || _far == _near) return std::nullopt;
    Mat4 m(0.0f);
    if (_orthographic) {
        if (!(_orthographicSize > 0.0f) || !std::isfinite(_orthographicSize)) return std::nullopt;
        // The size is half the visible height: with size 5 and aspect 2 the factors are 0.1 and
        // 0.2, so x = 10 and y = 5 land on the edge at 1.
        SetAt(m, 0, 0, 1.0f / (_orthographicSize * aspect));
        SetAt(m, 1, 1, 1.0f / _orthographicSize);
        SetAt(m, 2, 2, -2.0f / (_far - _near));
        SetAt(m, 2, 3, -(_far + _near) / (_far - _near));
        SetAt(m, 3, 3, 1.0f);
    } else {
        if (!(_near > 0.0f) || !(_far > 0.0f)) return std::nullopt;
        if (!(_fieldOfView > 0.0f && _fieldOfView < 180.0f)) return std::nullopt;
        // Dividing by 360 halves the angle and converts it to radians in one step: 90 degrees
        // gives tan(45°) = 1 and a focal factor of 1.
        const float focal = 1.0f / std::tan(_fieldOfView * std::numbers::pi_v<float> / 360.0f);
        SetAt(m, 0, 0, focal / aspect);
        SetAt(m, 1, 1, focal);
        // Together with the next entry this maps the near plane to -1 and the far one to 1 after
        // the divide by w. For planes 1 and 3 the entries are -2 and -3: z = -3 gives 3, over a w
        // of 3.
        SetAt(m, 2, 2, (_far + _near) / (_near - _far));
        SetAt(m, 2, 3, 2.0f * _far * _near / (_near - _far));
        // Makes w the distance in front of the camera, since view space looks along negative z.
        SetAt(m, 3, 2, -1.0f);
    }
    // Extreme values can still overflow a float where every rule above holds.
    if (!AllFinite(m)) return std::nullopt;
    return m;
}

void Camera::SetCustomProjection(const Mat4& projection) {
    // A refused matrix leaves any earlier custom projection in force.
    if (!AllFinite(projection)) {
        detail::ReportMisuse("a custom projection with a NaN or infinite entry for the camera on " +
                             Quote(Object().Name()) + " is ignored");
        return;
    }
    _customProjection = projection;
}

void Camera::ResetProjection() {
    _customProjection.reset();
}

bool Camera::HasCustomProjection() const {
    return _customProjection.has_value();
}

Vec3 Camera::ScreenToWorld(Vec3 screenPoint) const {
    const ScreenSize& screen = GetScene().Screen();
    // There is no viewport to divide by, so the answer is the point straight ahead at distance z.
    if (screen.width <= 0 || screen.height <= 0)
        return Transform().Position() + Transform().Forward() * screenPoint.z;
    // On an 800 by 600 screen (400, 300) becomes (0.5, 0.5); z stays a distance in world units.
    return ViewportToWorld(Vec3(screenPoint.x / static_cast<float>(screen.width),
                                screenPoint.y / static_cast<float>(screen.height), screenPoint.z));
}

Vec3 Camera::ViewportToWorld(Vec3 viewportPoint) const {
    // Unproject the viewport point on the near and far clip planes and walk the ray between
    // them to the plane `z` in front of the camera. In double: a far plane of 1000 leaves a
    // float little precision for the near end.
    const glm::dmat4 inverse = glm::inverse(glm::dmat4(ProjectionMatrix()));
    // Viewport 0 to 1 becomes clip -1 to 1, so 0.25 turns into -0.5.
    const double x = 2.0 * viewportPoint.x - 1.0;
    const double y = 2.0 * viewportPoint.y - 1.0;
    const glm::dvec4 nearClip = inverse * glm::dvec4(x, y, -1.0, 1.0);
    const glm::dvec4 farClip = inverse * glm::dvec4(x, y, 1.0, 1.0);
    const double depth = viewportPoint.z;
    // Straight ahead at the wanted depth, kept as the result when the matrix yields no usable ray.
    glm::dvec3 view(0.0, 0.0, -depth);
    if (nearClip.w != 0.0 && farClip.w != 0.0) {
        const glm::dvec3 from = glm::dvec3(nearClip) / nearClip.w;
        const glm::dvec3 to = glm::dvec3(farClip) / farClip.w;
        // With the ends at z -1 and -3, a depth of 2 gives 0.5. A depth beyond either plane
        // extends the ray. Ends of equal z divide by zero, which the finite test below catches.
        const double along = (-depth - from.z) / (to.z - from.z);
        const glm::dvec3 onRay = from + along * (to - from);
        if (std::isfinite(onRay.x) && std::isfinite(onRay.y) && std::isfinite(onRay.z))
            view = onRay;
    }
    const engine::Transform& pose = Transform();
    // Only rotation and position are applied, so the object's scale does not stretch the distance.
    return pose.Position() + pose.Rotation() * Vec3(view);
}

}  // namespace engine
