#pragma once
// The stick of an on-screen joystick: its settings, its position and the maths of a drag,
// shared by InputJoystick and InputJoystickFourDirect.
//
// A drag at screen point P sets `input` to (P - C) / (R * scale factor), C being the screen
// point of the background's pivot and R half the background's size in canvas units; then the
// axis options zero a component, lengths up to the dead zone read zero and lengths over 1 are
// cut to 1. The knob sits at input * R * handleRange. Horizontal and Vertical give the readings
// with snapping applied; what the control posts is `input` itself.
#include <cstdint>

#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/view/Camera.h"

enum class AxisOptions : std::int32_t { Both = 0, Horizontal = 1, Vertical = 2 };

class JoystickStick {
public:
    virtual ~JoystickStick() = default;

    // Editor-set.
    float handleRange = 1.0f;
    float deadZone = 0.0f;
    AxisOptions axisOptions = AxisOptions::Both;
    bool snapX = false;
    bool snapY = false;
    engine::Ref<engine::RectTransform> background;
    engine::Ref<engine::RectTransform> handle;

    float HandleRange() const { return handleRange; }
    // Stores the absolute value.
    void SetHandleRange(float v);
    float DeadZone() const { return deadZone; }
    // Stores the absolute value.
    void SetDeadZone(float v);
    AxisOptions GetAxisOptions() const { return axisOptions; }
    void SetAxisOptions(AxisOptions v) { axisOptions = v; }
    bool SnapX() const { return snapX; }
    void SetSnapX(bool v) { snapX = v; }
    bool SnapY() const { return snapY; }
    void SetSnapY(bool v) { snapY = v; }

    float Horizontal() const;
    float Vertical() const;
    engine::Vector2 Direction() const { return {Horizontal(), Vertical()}; }
    // The stick position: each component in [-1, 1], length at most 1.
    engine::Vector2 Input() const { return input; }

    // Dead zone and length limit, given the length of `input` and `input` normalised.
    virtual void HandleInput(float magnitude, engine::Vector2 normalised, engine::Vector2 radius, engine::Camera* cam);
    // Zeroes the component the axis options leave out.
    void FormatInput();
    // The reading of one component with snapping to the axis (see the .cpp).
    float SnapFloat(float value, AxisOptions snapAxis) const;
    // A screen point as an anchored position inside the control's rectangle; (0, 0) when the
    // point cannot be placed on it.
    engine::Vector2 ScreenPointToAnchoredPosition(engine::Vector2 screenPosition) const;

protected:
    // Before the first frame: settings normalised, rectangles and canvas taken, knob centred.
    void StartStick(engine::Component& owner);
    void DragStick(const engine::PointerEventData& e);
    void ReleaseStick();

    engine::Ref<engine::RectTransform> baseRect;
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::Camera> cam;
    engine::Vector2 input{0.0f, 0.0f};
};
