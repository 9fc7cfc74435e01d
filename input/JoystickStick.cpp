/*
 * Turns a pointer's screen position into a stick vector and moves the handle to match. StartStick
 * has to run first, because it finds the canvas that DragStick measures with. Each drag recomputes
 * `input` from scratch, and ReleaseStick returns it to zero. Snapping happens only when Horizontal
 * or Vertical is read, so `input` itself and the handle stay unsnapped.
 */
#include "input/JoystickStick.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

using engine::Vector2;

void JoystickStick::SetHandleRange(float v) { handleRange = std::abs(v); }
void JoystickStick::SetDeadZone(float v) { deadZone = std::abs(v); }

float JoystickStick::Horizontal() const { return snapX ? SnapFloat(input.x, AxisOptions::Horizontal) : input.x; }
float JoystickStick::Vertical() const { return snapY ? SnapFloat(input.y, AxisOptions::Vertical) : input.y; }

void JoystickStick::StartStick(engine::Component& owner) {
    // Fields set directly may be negative; passing them through the setters removes the sign.
    SetHandleRange(handleRange);
    SetDeadZone(deadZone);
    baseRect = owner.GetComponent<engine::RectTransform>();
    canvas = owner.GetComponentInParent<engine::Canvas>();
    if (!canvas) engine::Debug::LogError("The Joystick is not placed inside a canvas");
    if (background) background->SetPivot({0.5f, 0.5f});
    if (handle) {
        // With anchors and pivot in the middle, position (0, 0) centres the handle in its parent.
        handle->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        handle->SetPivot({0.5f, 0.5f});
        handle->SetAnchoredPosition({0.0f, 0.0f});
    }
}

void JoystickStick::DragStick(const engine::PointerEventData& e) {
    // Without a canvas (an error logged at start) or a background there is nothing to measure against.
    if (!canvas || !background) return;
    cam = nullptr;
    if (canvas->renderMode() == engine::RenderMode::ScreenSpaceCamera) cam = canvas->worldCamera();
    Vector2 centre = engine::RectTransformUtility::WorldToScreenPoint(cam.Get(), background->transform()->Position());
    Vector2 radius = background->rect().size() * 0.5f;
    Vector2 scaled = radius * canvas->scaleFactor();
    // A zero-sized background measures nothing on that axis rather than dividing by zero.
    Vector2 offset = e.position - centre;
    // A background 200 wide at canvas scale 1.5 has a radius of 100 units or 150 pixels, so a
    // pointer 75 pixels right of the centre gives x = 0.5.
    input = {scaled.x != 0.0f ? offset.x / scaled.x : 0.0f, scaled.y != 0.0f ? offset.y / scaled.y : 0.0f};
    // Must come before the length is taken, or movement on the blocked axis would count:
    // horizontal only, (0.3, 0.9) has length 0.3, not 0.95.
    FormatInput();
    float magnitude = glm::length(input);
    Vector2 normalised = magnitude > 0.00001f ? input / magnitude : Vector2(0.0f);
    HandleInput(magnitude, normalised, radius, cam.Get());
    if (handle) handle->SetAnchoredPosition(input * radius * handleRange);
}

void JoystickStick::ReleaseStick() {
    input = {0.0f, 0.0f};
    if (handle) handle->SetAnchoredPosition({0.0f, 0.0f});
}

void JoystickStick::FormatInput() {
    if (axisOptions == AxisOptions::Vertical)
        input.x = 0.0f;
    else if (axisOptions == AxisOptions::Horizontal)
        input.y = 0.0f;
}

void JoystickStick::HandleInput(float magnitude, Vector2 normalised, Vector2, engine::Camera*) {
    // Values past the dead zone are not rescaled: with 0.2, a length of 0.21 stays 0.21. Beyond 1
    // only the direction is kept, so (1.2, 1.6) becomes (0.6, 0.8).
    if (magnitude <= deadZone)
        input = {0.0f, 0.0f};
    else if (magnitude > 1.0f)
        input = normalised;
}

float JoystickStick::SnapFloat(float value, AxisOptions snapAxis) const {
    if (value == 0.0f) return value;
    if (axisOptions != AxisOptions::Both) return value > 0.0f ? 1.0f : (value < 0.0f ? -1.0f : 0.0f);
    // The angle between the whole stick and straight up decides which axis it lies along.
    const Vector2 up{0.0f, 1.0f};
    float lengths = std::sqrt(glm::dot(input, input) * glm::dot(up, up));
    float angle = 0.0f;
    if (lengths >= 1e-15f) {
        float c = engine::math::Clamp(glm::dot(input, up) / lengths, -1.0f, 1.0f);
        angle = std::acos(c) * engine::math::Rad2Deg;
    }
    float sign = value > 0.0f ? 1.0f : -1.0f;
    // The angle runs from 0 (up) to 180 (down), the same for left and right, so the sign comes
    // from the value. (0.3, 0.9) lies at about 18 degrees and snaps to 0 across and 1 up; (0.5,
    // 0.5) at 45 degrees gives 1 on both.
    if (snapAxis == AxisOptions::Horizontal) return (angle < 22.5f || angle > 157.5f) ? 0.0f : sign;
    if (snapAxis == AxisOptions::Vertical) return (angle > 67.5f && angle < 112.5f) ? 0.0f : sign;
    return value;
}

Vector2 JoystickStick::ScreenPointToAnchoredPosition(Vector2 screenPosition) const {
    Vector2 local;
    if (!baseRect ||
        !engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*baseRect, screenPosition, cam.Get(), local))
        return {0.0f, 0.0f};
    Vector2 size = baseRect->rect().size();
    Vector2 anchorMax = background ? background->anchorMax() : Vector2(0.0f);
    // Adding pivot * size measures the point from the rectangle's lower left corner, and
    // subtracting anchorMax * size from the background's anchor.
    return local - anchorMax * size + baseRect->pivot() * size;
}
