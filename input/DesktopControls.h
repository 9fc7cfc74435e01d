#pragma once
// The desktop control set, for playing without a touch screen: the keyboard, the mouse and a
// game controller. These are ordinary controls of the input registry: they post the same keys
// with the same value types and timing as the on-screen ones, so game scripts cannot tell them
// apart.
//
//   key         value       keyboard and mouse                  game controller
//   "Move"      2D vector   W A S D or the arrow keys           left stick (posted after each frame's updates, like a
//   joystick) "Look"      2D vector   mouse motion times the sensitivity  right stick, at a speed (input/PadMapping.h)
//   "Jump"      button      Space                               South (A)
//   "Sprint"    button      Left Shift                          left stick click or left shoulder
//   "Crouch"    button      Left Control or C                   East (B) or right stick click
//   "Interact"  button      E or the left mouse button          West (X) or right trigger
//   "Pause"     button      Escape                              Start
//
// The menus take the pad's d-pad (or left stick), South and East themselves (engine/ui/EventSystem).
// Each control sits on its own object (named after its key), so a script that hides one
// control (the interaction button is shown only while something is targeted) hides only it.
// Use this set instead of the on-screen controls, not beside them: two controls with one key
// make the registry log its duplicate-key error on every look-up.
#include <string>
#include <vector>

#include "engine/core/ExecutionOrder.h"
#include "engine/core/KeyCode.h"
#include "input/InputBase.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

// A button held while any of its keys is held. Like InputButton it posts true in every held
// frame and false once in the frame after the last key lets go, then falls silent.
class KeyboardButton : public InputBase {
public:
    static constexpr int Order = engine::order::Controls;

    KeyboardButton();

    std::string key = "Button";
    std::vector<engine::KeyCode> keys;
    // Pad buttons that hold it too, except that a press begun while the game stands still (time
    // scale 0: the pause menu is open) is the menu's (South confirms, East goes back), not the
    // game's: it is not heard until it is let go, so confirming Resume does not also jump.
    std::vector<engine::KeyCode> padKeys;

    const std::string& InputKey() const override { return key; }
    void SetInputKey(std::string k) override { key = std::move(k); }
    void Update() override;
    void LateUpdate() override;

protected:
    void Release() override;

private:
    bool wasHeld_ = false;
    std::vector<engine::KeyCode> menuPresses_;  // pad keys held since a press the menu took
    bool pausedBefore_ = false;                 // time stood still as the last frame ended
};

// A stick from four groups of keys: the held directions added up and cut to length 1. While no
// key is held the pad's left stick moves it, past its dead zone.
class KeyboardStick : public InputBase {
public:
    static constexpr int Order = engine::order::Controls;

    KeyboardStick();

    std::string key = "Move";
    std::vector<engine::KeyCode> up, down, left, right;

    const std::string& InputKey() const override { return key; }
    void SetInputKey(std::string k) override { key = std::move(k); }
    engine::Vector2 Current() const;
    void LateUpdate() override;

protected:
    void Release() override;
};

// Mouse motion as a look delta: posts the frame's mouse movement (pixels) times
// `sensitivity` in frames with movement, like a touch pad dragged, plus the pad's right stick's
// share of this frame's turn.
class MouseLook : public InputBase {
public:
    static constexpr int Order = engine::order::Controls;

    MouseLook();

    static constexpr float DefaultSensitivity = 0.1f;

    std::string key = "Look";
    float sensitivity = DefaultSensitivity;

    const std::string& InputKey() const override { return key; }
    void SetInputKey(std::string k) override { key = std::move(k); }
    void Update() override;

protected:
    void Release() override;
};

// Creates the whole set under one object "DesktopControls" (in `scene`, else the active one).
engine::GameObject* CreateDesktopControls(engine::Scene* scene = nullptr);
