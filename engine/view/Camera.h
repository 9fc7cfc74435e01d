#pragma once
// Cameras: where the scene is seen from and how world points map to screen pixels.
// The camera looks along its transform's forward (+z), with its up (+y) upwards on screen.
// Screen points are pixels from the bottom-left corner of the screen; a camera draws into the
// part of the screen given by its normalised viewport rectangle.
#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"
#include "engine/math/Rect.h"

namespace engine {

class Camera : public Behaviour {
public:
    // Vertical field of view in degrees (perspective cameras).
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    // Half the vertical size of the view in world units (orthographic cameras).
    float orthographicSize = 5.0f;
    // Normalised viewport on the screen: (0, 0, 1, 1) is the whole screen.
    Rect rect{0, 0, 1, 1};
    bool useOcclusionCulling = true;

    // The viewport in screen pixels.
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    // x and y in screen pixels; z is the distance in front of the camera along its forward
    // (negative behind it).
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    // The inverse: the world point at screen pixel (x, y) and distance z in front of the camera.
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    // Origin and unit direction of the ray from the camera through a screen pixel.
    void ScreenPointToRay(const Vector2& screen, Vector3& origin, Vector3& direction) const;

    // World units covered by one screen pixel at `distance` in front of the camera.
    float WorldUnitsPerPixel(float distance) const;

    Matrix4x4 WorldToCameraMatrix() const;
    Matrix4x4 ProjectionMatrix() const;

    // The first enabled camera tagged "MainCamera" in the loaded scenes, or null.
    static Camera* main();
};

}  // namespace engine
