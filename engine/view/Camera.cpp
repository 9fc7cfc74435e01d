/*
 * Converts between world points, screen pixels and rays, and builds the camera's matrices. The
 * conversions start from pixelRect, the viewport scaled by the current screen size. Nothing is
 * cached, so a resized screen or moved transform counts from the next call. Both point conversions
 * use the half-height of the view at the point's depth, which makes them inverses except at depth
 * zero in perspective.
 */
#include "engine/view/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/view/Screen.h"

namespace engine {

Rect Camera::pixelRect() const {
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}

int Camera::pixelWidth() const { return std::max(1, static_cast<int>(std::lround(pixelRect().width))); }
int Camera::pixelHeight() const { return std::max(1, static_cast<int>(std::lround(pixelRect().height))); }

float Camera::aspect() const {
    Rect r = pixelRect();
    return r.height > 0 ? r.width / r.height : 1.0f;
}

// An orthographic view ignores the distance: size 5 on a viewport 1000 pixels high gives 10 / 1000
// = 0.01 units per pixel.
float Camera::WorldUnitsPerPixel(float distance) const {
    float halfHeight = orthographic ? orthographicSize : distance * std::tan(fieldOfView * 0.5f * math::Deg2Rad);
    return 2.0f * halfHeight / std::max(1.0f, pixelRect().height);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    const Transform* t = transform();
    Vector3 p = math::Inverse(t->Rotation()) * (world - t->Position());
    Rect r = pixelRect();
    float halfH = orthographic ? orthographicSize : std::tan(fieldOfView * 0.5f * math::Deg2Rad) * p.z;
    float halfW = halfH * aspect();
    // A perspective point at depth zero has no projection, so the viewport's centre stands in and
    // the division below is avoided. Behind the camera halfH is negative and the result is
    // mirrored; callers must check z.
    if (halfH == 0.0f) return {r.x + r.width * 0.5f, r.y + r.height * 0.5f, p.z};
    float nx = p.x / halfW, ny = p.y / halfH;
    return {r.x + (nx + 1.0f) * 0.5f * r.width, r.y + (ny + 1.0f) * 0.5f * r.height, p.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    const Transform* t = transform();
    Rect r = pixelRect();
    float nx = r.width > 0 ? (screen.x - r.x) / r.width * 2.0f - 1.0f : 0.0f;
    float ny = r.height > 0 ? (screen.y - r.y) / r.height * 2.0f - 1.0f : 0.0f;
    float halfH = orthographic ? orthographicSize : std::tan(fieldOfView * 0.5f * math::Deg2Rad) * screen.z;
    float halfW = halfH * aspect();
    Vector3 local{nx * halfW, ny * halfH, screen.z};
    return t->Position() + t->Rotation() * local;
}

void Camera::ScreenPointToRay(const Vector2& screen, Vector3& origin, Vector3& direction) const {
    // Orthographic rays are parallel and start on the near plane. Perspective rays start at the
    // camera, and depth 1 serves only to find the direction.
    if (orthographic) {
        origin = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
        direction = transform()->Forward();
    } else {
        origin = transform()->Position();
        direction = math::Normalized(ScreenToWorldPoint({screen.x, screen.y, 1.0f}) - origin);
    }
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
    const Transform* t = transform();
    // Leaves out the transform's scale, so a scaled parent does not distort the view.
    Matrix4x4 m = glm::translate(Matrix4x4(1.0f), t->Position()) * glm::mat4_cast(t->Rotation());
    return glm::inverse(m);
}

Matrix4x4 Camera::ProjectionMatrix() const {
    if (orthographic) {
        float h = orthographicSize, w = h * aspect();
        // Left-handed with depth from 0 to 1, to match a camera that looks along +z.
        return glm::orthoLH_ZO(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return glm::perspectiveLH_ZO(fieldOfView * math::Deg2Rad, aspect(), nearClipPlane, farClipPlane);
}

Camera* Camera::main() {
    // The first live camera tagged so, from the World's list of enabled cameras (no scene walk).
    for (Camera* c : World::Current().LiveComponents<Camera>())
        if (c->CompareTag("MainCamera")) return c;
    return nullptr;
}

}  // namespace engine
