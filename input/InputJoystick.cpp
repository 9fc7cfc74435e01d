/*
 * Pointer events only move the stick's `input`, and LateUpdate posts it. Release posts by itself
 * because a disabled joystick gets no LateUpdate.
 */
#include "input/InputJoystick.h"

InputJoystick::InputJoystick() { engine::UseDeclaredOrder<InputJoystick>(); }

void InputJoystick::Start() { StartStick(*this); }
void InputJoystick::OnPointerDown(engine::PointerEventData& e) { OnDrag(e); }
void InputJoystick::OnDrag(engine::PointerEventData& e) { DragStick(e); }
void InputJoystick::OnPointerUp(engine::PointerEventData&) { ReleaseStick(); }
void InputJoystick::LateUpdate() { PostValue(input); }

void InputJoystick::Release() {
    input = {0.0f, 0.0f};
    PostValue(input);
}
