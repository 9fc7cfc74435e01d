/*
 * Polls keys and mouse each frame and posts the result as input values. Buttons and mouse look
 * post from Update, the stick from LateUpdate, and Release posts each control's resting value.
 * CreateDesktopControls builds the objects and assigns their keys.
 */
#include "input/DesktopControls.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/World.h"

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
    // For a tap between frames, the first Update posts true from the press edge, the next posts
    // false because wasHeld_ is set, and later ones post nothing.
    bool held = AnyHeldOrTapped(keys);
    if (held)
        PostValue(true);
    else if (wasHeld_)
        PostValue(false);
    wasHeld_ = held;
}

void KeyboardButton::Release() {
    // Cleared so that the next Update with no key held does not post a second false.
    wasHeld_ = false;
    PostValue(false);
}

KeyboardStick::KeyboardStick() { engine::UseDeclaredOrder<KeyboardStick>(); }

// Opposite keys cancel to 0. W and D together give (1, 1), length about 1.41, which is cut to
// about (0.71, 0.71). With no keys the length is 0 and the division is skipped.
engine::Vector2 KeyboardStick::Current() const {
    engine::Vector2 v{0.0f, 0.0f};
    if (AnyHeld(up)) v.y += 1.0f;
    if (AnyHeld(down)) v.y -= 1.0f;
    if (AnyHeld(right)) v.x += 1.0f;
    if (AnyHeld(left)) v.x -= 1.0f;
    float len = glm::length(v);
    return len > 1.0f ? v / len : v;
}

// Posts in every frame, zero included, so letting go of the keys needs no remembered state as the
// button does.
void KeyboardStick::LateUpdate() { PostValue(Current()); }
void KeyboardStick::Release() { PostValue(engine::Vector2(0.0f, 0.0f)); }

MouseLook::MouseLook() { engine::UseDeclaredOrder<MouseLook>(); }

void MouseLook::Update() {
    engine::Vector2 d = engine::Input::MouseDelta();
    // A still mouse posts nothing, not even a zero. At the default sensitivity, a move of 30
    // pixels posts 3.
    if (d != engine::Vector2(0.0f)) PostValue(d * sensitivity);
}

void MouseLook::Release() { PostValue(engine::Vector2(0.0f, 0.0f)); }

engine::GameObject* CreateDesktopControls(engine::Scene* scene) {
    engine::GameObject* root = engine::GameObject::Create("DesktopControls", scene);
    auto child = [&](const std::string& name) {
        // Takes the scene from the root because `scene` may be null; the children then land where
        // the root did.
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
        std::vector<KeyCode> keys;
    };
    const ButtonKeys buttons[] = {
        {"Jump", {KeyCode::Space}},
        {"Sprint", {KeyCode::LeftShift}},
        {"Crouch", {KeyCode::LeftControl, KeyCode::C}},
        {"Interact", {KeyCode::E, KeyCode::Mouse0}},
        {"Pause", {KeyCode::Escape}},
    };
    for (auto& b : buttons) {
        auto* button = child(b.key)->AddComponent<KeyboardButton>();
        // Needed because every KeyboardButton starts with the key "Button"; the stick and the
        // mouse look already default to "Move" and "Look".
        button->key = b.key;
        button->keys = b.keys;
    }
    return root;
}
