/*
 * Describes the input controls, their settings and their enums to the reflection layer by name.
 * RegisterInputTypes runs one chain of builder calls per type, and StickFields adds the settings
 * that both joysticks take from JoystickStick. The strings are the names under which the members
 * are known there, separate from the C++ names, so renaming a member in code leaves its string
 * unchanged.
 */
#include "input/InputTypes.h"

#include "engine/reflect/Registration.h"
#include "engine/ui/UITypes.h"
#include "input/Cursor.h"
#include "input/DesktopControls.h"
#include "input/DirectInput.h"
#include "input/EventSystemCtrl.h"
#include "input/InputButton.h"
#include "input/InputJoystick.h"
#include "input/InputJoystickFourDirect.h"
#include "input/InputTimer.h"
#include "input/InputTouchPad.h"
#include "input/ReplayInput.h"

using namespace engine;

namespace {
// The stick's settings, shared by both joysticks.
template <typename J>
TypeBuilder<J>& StickFields(TypeBuilder<J>& b) {
    // J must inherit the stick's members. The lower-case fields reach handleRange and deadZone
    // directly, while the properties go through setters that drop the sign; StartStick does the
    // same for values set through the fields. Horizontal, Vertical and Direction have no setter
    // here.
    return b.Field("handleRange", &J::handleRange)
        .Field("deadZone", &J::deadZone)
        .Field("axisOptions", &J::axisOptions)
        .Field("snapX", &J::snapX)
        .Field("snapY", &J::snapY)
        .Field("background", &J::background)
        .Field("handle", &J::handle)
        .Property("HandleRange", &J::HandleRange, &J::SetHandleRange)
        .Property("DeadZone", &J::DeadZone, &J::SetDeadZone)
        .Property("Horizontal", &J::Horizontal)
        .Property("Vertical", &J::Vertical)
        .Property("Direction", &J::Direction);
}
}  // namespace

void RegisterInputTypes() {
    RegisterUITypes();

    // The accessors are virtual, so reading InputKey through the base gives the key of the actual
    // control.
    Reflect::Class<InputBase>("InputBase")
        .Base<UIBehaviour>()
        .Abstract()
        .Property("InputKey", &InputBase::InputKey, &InputBase::SetInputKey);
    Reflect::Class<InputTimer>("InputTimer")
        .Base<Behaviour>()
        .ExecutionOrder(InputTimer::Order)
        .Property("FrameCount", &InputTimer::FrameCount);

    // Only settings are described; the holding pointer and the pending values are left out as
    // running state.
    Reflect::Class<InputButton>("InputButton")
        .Base<InputBase>()
        .ExecutionOrder(InputButton::Order)
        .Field("key", &InputButton::key)
        .Field("interactable", &InputButton::interactable)
        .Field("heldTint", &InputButton::heldTint)
        .Property("Interactable", &InputButton::Interactable, &InputButton::SetInteractable);

    Reflect::Enum<AxisOptions>("AxisOptions")
        .Constant("Both", AxisOptions::Both)
        .Constant("Horizontal", AxisOptions::Horizontal)
        .Constant("Vertical", AxisOptions::Vertical);
    // Kept in a variable because StickFields takes the builder by non-const reference, which a
    // temporary cannot bind to.
    auto joystick = Reflect::Class<InputJoystick>("InputJoystick");
    joystick.Base<InputBase>().ExecutionOrder(InputJoystick::Order).Field("key", &InputJoystick::key);
    StickFields(joystick);

    // It has no key field of its own here; the key is reached through the inherited InputKey
    // property.
    Reflect::Class<DirectInput>("DirectInput")
        .Base<InputBase>()
        .Property("Direct", &DirectInput::Direct, &DirectInput::SetDirect)
        .Field("Threshold", &DirectInput::Threshold);
    // Its base is UIBehaviour, so it has no InputKey property, only the four direction keys.
    // Changing these fields does not alter the direction inputs by itself; OnSettingsChanged,
    // callable by name, passes them on.
    auto four = Reflect::Class<InputJoystickFourDirect>("InputJoystickFourDirect");
    four.Base<UIBehaviour>()
        .ExecutionOrder(InputJoystickFourDirect::Order)
        .Field("upKey", &InputJoystickFourDirect::upKey)
        .Field("downKey", &InputJoystickFourDirect::downKey)
        .Field("leftKey", &InputJoystickFourDirect::leftKey)
        .Field("rightKey", &InputJoystickFourDirect::rightKey)
        .Field("threshold", &InputJoystickFourDirect::threshold)
        .Method("OnSettingsChanged", &InputJoystickFourDirect::OnSettingsChanged);
    StickFields(four);

    Reflect::Class<InputTouchPad>("InputTouchPad")
        .Base<InputBase>()
        .ExecutionOrder(InputTouchPad::Order)
        .Field("key", &InputTouchPad::key)
        .Field("sensitivity", &InputTouchPad::sensitivity)
        .Field("threshold", &InputTouchPad::threshold)
        .Field("invisible", &InputTouchPad::invisible);

    Reflect::Class<EventSystemCtrl>("EventSystemCtrl").Base<Behaviour>().Field("es", &EventSystemCtrl::es);

    Reflect::Enum<CursorLockMode>("CursorLockMode")
        .Constant("None", CursorLockMode::None)
        .Constant("Locked", CursorLockMode::Locked)
        .Constant("Confined", CursorLockMode::Confined);
    // Both members are static, so they are bound to the class and need no instance.
    Reflect::Class<Cursor>("Cursor")
        .StaticField("lockState", &Cursor::lockState)
        .StaticField("visible", &Cursor::visible);

    Reflect::Class<KeyboardButton>("KeyboardButton")
        .Base<InputBase>()
        .ExecutionOrder(KeyboardButton::Order)
        .Field("key", &KeyboardButton::key);
    Reflect::Class<KeyboardStick>("KeyboardStick")
        .Base<InputBase>()
        .ExecutionOrder(KeyboardStick::Order)
        .Field("key", &KeyboardStick::key);
    Reflect::Class<MouseLook>("MouseLook")
        .Base<InputBase>()
        .ExecutionOrder(MouseLook::Order)
        .Field("key", &MouseLook::key)
        .Field("sensitivity", &MouseLook::sensitivity);
    // Adds no fields, so all it offers beyond its execution order comes from its base.
    Reflect::Class<ReplayInput>("ReplayInput").Base<InputBase>().ExecutionOrder(ReplayInput::Order);
}
