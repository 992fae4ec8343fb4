#pragma once

#include <optional>
#include <tuple>

#include "engine/math/Color.h"
#include "engine/math/Matrix.h"
#include "engine/math/Vector.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Live.h"
#include "engine/scene/Reflect.h"

namespace engine {

class Scene;

// A camera looking along its object's forward (the world's negative z with no rotation).
//
// Authored: "main" (bool), "fieldOfView" (vertical, degrees), "orthographic", "orthographicSize",
// "near", "far" and "backgroundColor" (what a drawn frame is cleared to), all optional.
//
// Degenerate properties (aspect 0, a perspective near plane at or behind the eye, far equal to
// near, a field of view outside (0, 180), an orthographic size of 0 or less) have no projection
// of their own: the camera keeps the last good one it derived, or the identity if there never
// was one, so no NaN or infinity ever comes out of it.
class Camera : public Behaviour {
public:
    // The scene's main camera: the first camera authored with "main": true that is active and
    // enabled, in depth-first scene order; or an empty reference.
    static Live<Camera> Main(const Scene& scene);

    float FieldOfView() const;  // vertical, degrees
    void SetFieldOfView(float degrees);
    float Aspect() const;  // view width / height, from the screen; 0 for a screen of no height
    bool Orthographic() const;
    void SetOrthographic(bool orthographic);
    float OrthographicSize() const;  // half the view height
    void SetOrthographicSize(float size);
    float NearClipPlane() const;
    void SetNearClipPlane(float distance);
    float FarClipPlane() const;
    void SetFarClipPlane(float distance);
    Color BackgroundColor() const { return _backgroundColor; }
    void SetBackgroundColor(Color color) { _backgroundColor = color; }

    // The projection in force: the custom one if set, else the camera's own from its
    // properties (view space looks along -z; clip depth -1 at near to +1 at far).
    Mat4 ProjectionMatrix() const;
    Mat4 OwnProjection() const;
    // A matrix with a NaN or infinite entry is a reported misuse, and the projection in force
    // stays as it was.
    void SetCustomProjection(const Mat4& projection);
    void ResetProjection();
    bool HasCustomProjection() const;

    // (x, y) in screen pixels from the bottom left, or in the viewport's 0..1; z is the
    // distance in front of the camera. Both use the projection in force. A projection that
    // cannot be inverted, and a screen without pixels, map every point to the one on the
    // camera's forward axis at distance z.
    Vec3 ScreenToWorld(Vec3 screenPoint) const;
    Vec3 ViewportToWorld(Vec3 viewportPoint) const;

private:
    friend struct engine::Reflect;
    static constexpr auto Fields() {
        constexpr FieldOptions optional{.optional = true};
        return std::tuple{engine::Field("main", &Camera::_main, optional),
                          engine::Field("fieldOfView", &Camera::_fieldOfView, optional),
                          engine::Field("orthographic", &Camera::_orthographic, optional),
                          engine::Field("orthographicSize", &Camera::_orthographicSize, optional),
                          engine::Field("near", &Camera::_near, optional),
                          engine::Field("far", &Camera::_far, optional),
                          engine::Field("backgroundColor", &Camera::_backgroundColor, optional)};
    }

    // Null for degenerate properties.
    std::optional<Mat4> DeriveProjection() const;

    bool _main = false;
    float _fieldOfView = 60.0f;
    bool _orthographic = false;
    float _orthographicSize = 5.0f;
    float _near = 0.3f;
    float _far = 1000.0f;
    Color _backgroundColor{0.93f, 0.9f, 0.86f, 1.0f};
    std::optional<Mat4> _customProjection;
    mutable Mat4 _lastGoodProjection{1.0f};
};

}  // namespace engine
