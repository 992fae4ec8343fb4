#pragma once

#include <optional>

#include "engine/math/Matrix.h"
#include "engine/math/Vector.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Live.h"

namespace engine {

class Scene;

// A camera looking along its object's forward (the world's negative z with no rotation).
class Camera : public Behaviour {
public:
    // The scene's main camera (authored with "main": true), or an empty reference.
    static Live<Camera> Main(const Scene& scene);

    float FieldOfView() const;  // vertical, degrees
    void SetFieldOfView(float degrees);
    float Aspect() const;  // view width / height, from the screen
    bool Orthographic() const;
    void SetOrthographic(bool orthographic);
    float OrthographicSize() const;  // half the view height
    void SetOrthographicSize(float size);
    float NearClipPlane() const;
    void SetNearClipPlane(float distance);
    float FarClipPlane() const;
    void SetFarClipPlane(float distance);

    // The projection in force: the custom one if set, else the camera's own from its
    // properties (view space looks along -z; clip depth -1 at near to +1 at far).
    Mat4 ProjectionMatrix() const;
    Mat4 OwnProjection() const;
    void SetCustomProjection(const Mat4& projection);
    void ResetProjection();
    bool HasCustomProjection() const;

    // (x, y) in screen pixels from the bottom left, or in the viewport's 0..1; z is the
    // distance in front of the camera. Both use the projection in force.
    Vec3 ScreenToWorld(Vec3 screenPoint) const;
    Vec3 ViewportToWorld(Vec3 viewportPoint) const;
};

}  // namespace engine
