#include "input/InputButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

InputButton::InputButton() { engine::UseDeclaredOrder<InputButton>(); }

void InputButton::OnAwake() { target_ = GetComponent<engine::Graphic>(); }

void InputButton::UpdateValue(bool v) {
    updateValue_ = true;
    value_ = v;
}

void InputButton::ConsumeValue() {
    if (!updateValue_) return;
    updateValue_ = false;
    if (interactable) PostValue(value_);
}

void InputButton::OnPointerDown(engine::PointerEventData& e) {
    UpdateValue(true);
    ptrId_ = e.pointerId;
}

void InputButton::OnPointerUp(engine::PointerEventData& e) {
    if (e.pointerId != ptrId_) return;
    ptrId_ = InvalidPtrId;
    UpdateValue(false);
}

void InputButton::Update() {
    if (ptrId_ != InvalidPtrId) UpdateValue(true);
    ConsumeValue();
    ShowHeld();
}

void InputButton::Release() {
    ptrId_ = InvalidPtrId;
    UpdateValue(false);
    ConsumeValue();
    ShowHeld();
}

void InputButton::ShowHeld() {
    if (engine::Graphic* g = target_.Get()) g->tint = IsHeld() ? heldTint : engine::Color::White();
}
