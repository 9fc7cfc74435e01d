#pragma once
// Game controllers through SDL: every pad plugged in (before or while the game runs) is opened,
// its buttons become the World's pad keys (KeyCode::PadSouth and on) and its sticks the World's
// GamepadState. A pad that is unplugged lets go of everything it held, as a window losing the
// focus does. With several pads each key is held while any pad holds it and each stick follows
// the pad that pushes it furthest.
//
// The window owns one and hands it the controller events of its queue; a run without a window
// (the scripted player) polls SDL's queue itself with Poll.
#include <memory>
#include <string>

union SDL_Event;

namespace engine {
class World;
}

namespace engine::render {

// A pad's buttons and axes by place, as SDL's game controller layout names them.
enum class PadButton {
    South,
    East,
    West,
    North,
    Back,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    Up,
    Down,
    Left,
    Right
};
enum class PadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger };

// A game controller made in software, seen by SDL (and so by the game) as a plugged-in pad.
// Values take effect when SDL next updates its joysticks (the next poll of events).
class VirtualPad {
public:
    virtual ~VirtualPad() = default;
    virtual void SetButton(PadButton button, bool down) = 0;
    // Sticks in [-1, 1] with y up, as the game reads them; triggers in [0, 1].
    virtual void SetAxis(PadAxis axis, float value) = 0;
};

class Gamepads {
public:
    virtual ~Gamepads() = default;
    // Reads SDL's event queue and handles its controller events; for runs without a window
    // (a window reads the queue itself and passes the pads their events).
    virtual void Poll(World& world) = 0;
    // Lets go of every held button and centres the sticks (the window lost the focus: the
    // releases would happen where the game does not hear them).
    virtual void LetGo(World& world) = 0;
    // How many pads are open.
    virtual int Count() const = 0;
    // Plugs in a virtual pad; throws engine::Error when SDL cannot make one. Unplugged when the
    // returned object is destroyed, which must happen before the Gamepads are.
    virtual std::unique_ptr<VirtualPad> AttachVirtual(const std::string& name) = 0;
};

// Starts SDL's game controller system; throws engine::Error with SDL's reason when it cannot.
std::unique_ptr<Gamepads> OpenGamepads();

// For the window's event loop: true when `e` is a controller event, which the pads then handle.
bool HandleGamepadEvent(Gamepads& pads, const SDL_Event& e, World& world);

}  // namespace engine::render
