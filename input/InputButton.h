#pragma once
// An on-screen button: posts true in every frame it is held and false once in the frame it is
// let go, then falls silent (the UI dispatcher hands it the frame's pointer events before it
// posts, so both edges show in the frame the pointer pressed or lifted). A tap pressed and
// lifted within one frame is held for that frame and let go in the next, so no tap is lost. Any pointer pressing it
// takes it over; only the pointer holding it can release it, wherever that pointer is when it lifts.
#include <string>

#include "engine/core/ExecutionOrder.h"
#include "engine/core/Object.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "input/InputBase.h"

class InputButton : public InputBase, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    // No pointer holds the button.
    static constexpr int InvalidPtrId = -114514;

    static constexpr int Order = engine::order::Controls;

    InputButton();

    // Editor-set.
    std::string key = "Button";
    // While false, pending values are consumed but not posted.
    bool interactable = true;
    // Multiplies the target graphic's colour while a pointer holds the button, so a touch can
    // be seen to register: lighter, warmer and more opaque.
    engine::Color heldTint{1.0f, 0.85f, 0.55f, 3.0f};

    const std::string& InputKey() const override { return key; }
    void SetInputKey(std::string k) override { key = std::move(k); }
    bool Interactable() const { return interactable; }
    void SetInteractable(bool v) { interactable = v; }
    bool IsHeld() const { return ptrId_ != InvalidPtrId; }
    // The graphic on the same object, taken on creation.
    engine::Graphic* Target() const { return target_.Get(); }
    int PtrId() const { return ptrId_; }

    // Marks `v` as the value to post at the next per-frame update.
    void UpdateValue(bool v);
    // Posts the pending value (when interactable) and clears it.
    void ConsumeValue();

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void Update() override;

protected:
    void OnAwake() override;
    void Release() override;

private:
    void ShowHeld();
    engine::Ref<engine::Graphic> target_;
    int ptrId_ = InvalidPtrId;
    bool updateValue_ = false;
    bool value_ = false;
    // A press not yet posted, and a release that came before it was.
    bool pressUnposted_ = false;
    bool releaseAfterPress_ = false;
};
