#pragma once
// An on-screen touch pad: each drag posts the pointer's movement since its previous event
// (pixels) times `sensitivity` ("Rotate" by default). Readers get it one frame later, so a
// finger resting on the pad reads zero in the next frame.
#include <string>

#include "engine/core/ExecutionOrder.h"
#include "engine/ui/EventSystem.h"
#include "input/InputBase.h"

class InputTouchPad : public InputBase,
                      public engine::IPointerDownHandler,
                      public engine::IDragHandler,
                      public engine::IPointerUpHandler {
public:
    static constexpr int Order = engine::order::Controls;

    InputTouchPad();

    // Editor-set.
    std::string key = "Rotate";
    // Factor from drag pixels to the posted value, 0..10.
    float sensitivity = 0.1f;
    // Kept for the scene data; nothing reads it.
    float threshold = 1.0f;
    // Makes the pad's image fully transparent (still touchable) before its first frame.
    bool invisible = true;

    const std::string& InputKey() const override { return key; }
    void SetInputKey(std::string k) override { key = std::move(k); }

    void OnPointerDown(engine::PointerEventData&) override {}
    void OnDrag(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData&) override {}

    void Start() override;

protected:
    void Release() override;
};
