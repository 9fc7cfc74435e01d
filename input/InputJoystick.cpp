#include "input/InputJoystick.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "input/InputJoystickFourDirect.h"

// ---------------------------------------------------------------- InputJoystick

InputJoystick::InputJoystick() {
    static const bool ordered = (engine::World::SetExecutionOrder<InputJoystick>(-1000000), true);
    (void)ordered;
}

void InputJoystick::Start() { StartStick(*this); }
void InputJoystick::OnPointerDown(engine::PointerEventData& e) { OnDrag(e); }
void InputJoystick::OnDrag(engine::PointerEventData& e) { DragStick(e); }
void InputJoystick::OnPointerUp(engine::PointerEventData&) { ReleaseStick(); }
void InputJoystick::LateUpdate() { PostValue(input); }

void InputJoystick::Release() {
    input = {0.0f, 0.0f};
    PostValue(input);
}

// ---------------------------------------------------------------- DirectInput

void DirectInput::SetDirect(engine::Vector2 v) {
    float len = glm::length(v);
    direct_ = len > 0.00001f ? v / len : engine::Vector2(0.0f);
}

void DirectInput::UpdateValue(engine::Vector2 v) {
    if (!gameObject()->activeSelf()) return;
    PostValue(glm::dot(v, direct_) > Threshold);
}

void DirectInput::Release() { PostValue(false); }

// ---------------------------------------------------------------- InputJoystickFourDirect

InputJoystickFourDirect::InputJoystickFourDirect() {
    static const bool ordered = (engine::World::SetExecutionOrder<InputJoystickFourDirect>(-1000000), true);
    (void)ordered;
}

void InputJoystickFourDirect::Awake() {
    inputs_ = {AddDirect(upKey, {0, 1}), AddDirect(downKey, {0, -1}), AddDirect(leftKey, {-1, 0}),
               AddDirect(rightKey, {1, 0})};
    created_ = true;
}

DirectInput* InputJoystickFourDirect::AddDirect(const std::string& key, engine::Vector2 direct) {
    engine::GameObject* go = engine::GameObject::Create(key, gameObject()->scene());
    go->transform()->SetParent(transform(), false);
    auto* d = go->AddComponent<DirectInput>();
    d->SetInputKey(key);
    d->SetDirect(direct);
    d->Threshold = threshold;
    return d;
}

void InputJoystickFourDirect::UpdateDirect(DirectInput* input, const std::string& key, float threshold) {
    if (!input) return;
    input->SetInputKey(key);
    input->Threshold = threshold;
}

void InputJoystickFourDirect::OnSettingsChanged() {
    if (!created_) return;
    UpdateDirect(inputs_[0].Get(), upKey, threshold);
    UpdateDirect(inputs_[1].Get(), downKey, threshold);
    UpdateDirect(inputs_[2].Get(), leftKey, threshold);
    UpdateDirect(inputs_[3].Get(), rightKey, threshold);
}

void InputJoystickFourDirect::Start() { StartStick(*this); }
void InputJoystickFourDirect::OnPointerDown(engine::PointerEventData& e) { OnDrag(e); }
void InputJoystickFourDirect::OnDrag(engine::PointerEventData& e) { DragStick(e); }
void InputJoystickFourDirect::OnPointerUp(engine::PointerEventData&) { ReleaseStick(); }

void InputJoystickFourDirect::LateUpdate() {
    for (auto& d : inputs_)
        if (d) d->UpdateValue(input);
}
