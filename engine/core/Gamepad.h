#pragma once
// Game controller sticks, fed by the front end between frames (the window's pad file, or tests),
// as the keyboard and the mouse are. The pad's buttons are keys of the World (KeyCode::PadSouth
// and on), so they have the keys' press and release edges; the sticks are read as they are now.
// Values are raw: each axis in [-1, 1], x right and y up; the controls apply the dead zone.
#include "engine/core/World.h"
#include "engine/math/Math.h"

namespace engine {

struct GamepadState : WorldExtension {
    explicit GamepadState(World&) {}
    Vector2 leftStick{0.0f}, rightStick{0.0f};
    // How many game controllers are open.
    int connected = 0;
};

class Gamepad {
public:
    static Vector2 LeftStick() { return State().leftStick; }
    static Vector2 RightStick() { return State().rightStick; }
    static bool Connected() { return State().connected > 0; }
    static GamepadState& State(World& world) { return world.Extension<GamepadState>(); }

private:
    static GamepadState& State() { return State(World::Current()); }
};

// The left stick as four menu keys (KeyCode::PadStickUp and on): a side counts as pushed past
// `press` of the way and stays pushed until the stick comes back inside `release`, so a stick
// resting near the threshold does not step the focus over and over. `held` is the side held now
// (0 none, 1 up, 2 down, 3 left, 4 right); returns the side held after `stick`.
inline int StickSide(Vector2 stick, int held, float press = 0.6f, float release = 0.4f) {
    const float along[5] = {0.0f, stick.y, -stick.y, -stick.x, stick.x};
    if (held != 0 && along[held] >= release) return held;
    int best = 0;
    for (int side = 1; side <= 4; ++side)
        if (along[side] >= press && (best == 0 || along[side] > along[best])) best = side;
    return best;
}

}  // namespace engine
