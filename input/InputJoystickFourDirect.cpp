/*
 * Feeds one stick position to four child inputs. Awake creates them in the order up, down, left,
 * right, and OnSettingsChanged relies on those indices. Pointer events move the stick; LateUpdate
 * then hands its position to each child that still exists.
 */
#include "input/InputJoystickFourDirect.h"

#include "engine/core/GameObject.h"

InputJoystickFourDirect::InputJoystickFourDirect() { engine::UseDeclaredOrder<InputJoystickFourDirect>(); }

void InputJoystickFourDirect::Awake() {
    inputs_ = {AddDirect(upKey, {0, 1}), AddDirect(downKey, {0, -1}), AddDirect(leftKey, {-1, 0}),
               AddDirect(rightKey, {1, 0})};
    created_ = true;
}

DirectInput* InputJoystickFourDirect::AddDirect(const std::string& key, engine::Vector2 direct) {
    engine::GameObject* go = engine::GameObject::Create(key, gameObject()->scene());
    go->transform()->SetParent(transform(), false);
    auto* d = go->AddComponent<DirectInput>();
    // The child may register before it has its key. That works because the registry asks for
    // InputKey at each lookup and post instead of storing it at registration.
    d->SetInputKey(key);
    d->SetDirect(direct);
    d->Threshold = threshold;
    return d;
}

// The direction and the object's name stay as AddDirect set them.
void InputJoystickFourDirect::UpdateDirect(DirectInput* input, const std::string& key, float threshold) {
    if (!input) return;
    input->SetInputKey(key);
    input->Threshold = threshold;
}

void InputJoystickFourDirect::OnSettingsChanged() {
    // Before Awake there are no inputs to update, and Awake will read the edited fields itself.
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
