/*
 * Turns pointer presses into posted button values. The handlers only store a pending value, which
 * Update posts at most once per frame: true while held, false once after letting go. Release drops
 * the press and posts without waiting for Update.
 */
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
    // Cleared even when not interactable, so a blocked value is dropped, not posted later.
    updateValue_ = false;
    if (interactable) PostValue(value_);
}

void InputButton::OnPointerDown(engine::PointerEventData& e) {
    UpdateValue(true);
    ptrId_ = e.pointerId;
    pressUnposted_ = true;
}

void InputButton::OnPointerUp(engine::PointerEventData& e) {
    if (e.pointerId != ptrId_) return;
    ptrId_ = InvalidPtrId;
    // A tap quicker than a frame still presses the button for one frame: its release waits
    // until the press has been posted.
    if (pressUnposted_)
        releaseAfterPress_ = true;
    else
        UpdateValue(false);
}

void InputButton::Update() {
    if (ptrId_ != InvalidPtrId || pressUnposted_) UpdateValue(true);
    ConsumeValue();
    pressUnposted_ = false;
    // Queued after ConsumeValue, else false would overwrite the pending true: a down and up before
    // one Update post true now and false in the next.
    if (releaseAfterPress_) {
        releaseAfterPress_ = false;
        UpdateValue(false);
    }
    ShowHeld();
}

void InputButton::Release() {
    ptrId_ = InvalidPtrId;
    pressUnposted_ = releaseAfterPress_ = false;
    UpdateValue(false);
    ConsumeValue();
    ShowHeld();
}

void InputButton::ShowHeld() {
    if (engine::Graphic* g = target_.Get()) g->tint = IsHeld() ? heldTint : engine::Color::White();
}
