#pragma once
// Keyboard and mouse state, fed by the front end (or tests) between frames.
#include "engine/core/World.h"

namespace engine {

class Input {
public:
    // Held now.
    static bool GetKey(KeyCode key) { return World::Current().GetKey(key); }
    // Went down in this frame.
    static bool GetKeyDown(KeyCode key) { return World::Current().GetKeyDown(key); }
    // Went up in this frame.
    static bool GetKeyUp(KeyCode key) { return World::Current().GetKeyUp(key); }
    static bool GetMouseButton(int button) { return GetKey(MouseKey(button)); }
    static bool GetMouseButtonDown(int button) { return GetKeyDown(MouseKey(button)); }
    static bool GetMouseButtonUp(int button) { return GetKeyUp(MouseKey(button)); }
    static Vector2 MousePosition() { return World::Current().MousePosition(); }
    // Mouse motion in pixels gathered before this frame (x right, y up).
    static Vector2 MouseDelta() { return World::Current().MouseDelta(); }

private:
    static KeyCode MouseKey(int button) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + (button < 0 ? 0 : button > 2 ? 2 : button));
    }
};

}  // namespace engine
