#include "input/DesktopControls.h"

#include <algorithm>

#include "engine/core/Gamepad.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "input/InputCtrl.h"
#include "input/PadMapping.h"

using engine::KeyCode;

namespace {
// False for an empty list. The stick uses this test, so a tap that falls between two frames does
// not move it, though it does press a button.
bool AnyHeld(const std::vector<KeyCode>& keys) {
    return std::any_of(keys.begin(), keys.end(), [](KeyCode k) { return engine::Input::GetKey(k); });
}

// A key pressed and released between two frames (a quick tap while a frame is slow) is not held
// in any frame, but its press edge is there: the button is held for that one frame.
bool AnyHeldOrTapped(const std::vector<KeyCode>& keys) {
    return std::any_of(keys.begin(), keys.end(),
                       [](KeyCode k) { return engine::Input::GetKey(k) || engine::Input::GetKeyDown(k); });
}
}  // namespace

KeyboardButton::KeyboardButton() { engine::UseDeclaredOrder<KeyboardButton>(); }

void KeyboardButton::Update() {
    bool held = AnyHeldOrTapped(keys);
    // The menus read the pad before the controls do: a Resume confirmed in this frame has set
    // the time going again already, so the state the last frame ended in counts too.
    const bool paused = pausedBefore_ || engine::Time::TimeScale() == 0.0f;
    for (KeyCode k : padKeys) {
        auto taken = std::find(menuPresses_.begin(), menuPresses_.end(), k);
        if (taken != menuPresses_.end()) {
            if (engine::Input::GetKey(k)) continue;
            menuPresses_.erase(taken);
            if (!engine::Input::GetKeyDown(k)) continue;
        }
        if (engine::Input::GetKeyDown(k) && paused) {
            if (engine::Input::GetKey(k)) menuPresses_.push_back(k);
            continue;
        }
        held = held || engine::Input::GetKey(k) || engine::Input::GetKeyDown(k);
    }
    if (held)
        PostValue(true);
    else if (wasHeld_)
        PostValue(false);
    wasHeld_ = held;
}

void KeyboardButton::LateUpdate() { pausedBefore_ = engine::Time::TimeScale() == 0.0f; }

void KeyboardButton::Release() {
    wasHeld_ = false;
    menuPresses_.clear();
    PostValue(false);
}

KeyboardStick::KeyboardStick() { engine::UseDeclaredOrder<KeyboardStick>(); }

engine::Vector2 KeyboardStick::Current() const {
    engine::Vector2 v{0.0f, 0.0f};
    if (AnyHeld(up)) v.y += 1.0f;
    if (AnyHeld(down)) v.y -= 1.0f;
    if (AnyHeld(right)) v.x += 1.0f;
    if (AnyHeld(left)) v.x -= 1.0f;
    float len = glm::length(v);
    if (len > 1.0f) return v / len;
    return len > 0.0f ? v : pad_mapping::Move(engine::Gamepad::LeftStick());
}

// Posts in every frame, zero included, so letting go of the keys needs no remembered state as the
// button does.
void KeyboardStick::LateUpdate() { PostValue(Current()); }
void KeyboardStick::Release() { PostValue(engine::Vector2(0.0f, 0.0f)); }

MouseLook::MouseLook() { engine::UseDeclaredOrder<MouseLook>(); }

void MouseLook::Update() {
    const engine::Vector2 d = engine::Input::MouseDelta() * sensitivity +
                              pad_mapping::Look(engine::Gamepad::RightStick(), engine::Time::UnscaledDeltaTime());
    if (d != engine::Vector2(0.0f)) PostValue(d);
}

void MouseLook::Release() { PostValue(engine::Vector2(0.0f, 0.0f)); }

engine::GameObject* CreateDesktopControls(engine::Scene* scene) {
    engine::GameObject* root = engine::GameObject::Create("DesktopControls", scene);
    auto child = [&](const std::string& name) {
        engine::GameObject* go = engine::GameObject::Create(name, root->scene());
        go->transform()->SetParent(root->transform(), false);
        return go;
    };
    auto* move = child("Move")->AddComponent<KeyboardStick>();
    move->up = {KeyCode::W, KeyCode::UpArrow};
    move->down = {KeyCode::S, KeyCode::DownArrow};
    move->left = {KeyCode::A, KeyCode::LeftArrow};
    move->right = {KeyCode::D, KeyCode::RightArrow};
    child("Look")->AddComponent<MouseLook>();
    struct ButtonKeys {
        const char* key;
        std::vector<KeyCode> keys, padKeys;
    };
    // The right trigger uses too, so the wire can be held while the right thumb turns the view.
    // Start pauses and, the pause menu open, resumes: it is a key the menu never takes.
    const ButtonKeys buttons[] = {
        {"Jump", {KeyCode::Space}, {KeyCode::PadSouth}},
        {"Sprint", {KeyCode::LeftShift}, {KeyCode::PadLeftStick, KeyCode::PadLeftShoulder}},
        {"Crouch", {KeyCode::LeftControl, KeyCode::C}, {KeyCode::PadEast, KeyCode::PadRightStick}},
        {"Interact", {KeyCode::E, KeyCode::Mouse0}, {KeyCode::PadWest, KeyCode::PadRightTrigger}},
        {"Pause", {KeyCode::Escape, KeyCode::PadStart}, {}},
    };
    for (auto& b : buttons) {
        auto* button = child(b.key)->AddComponent<KeyboardButton>();
        button->key = b.key;
        button->keys = b.keys;
        button->padKeys = b.padKeys;
        InputCtrl::PrepareKey(button);  // woken before its key was set
    }
    return root;
}
