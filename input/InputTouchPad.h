#pragma once
// An on-screen touch pad: posts the pointer's movement over the frame's drags (in units of its
// canvas, which are pixels on an unscaled one) times `sensitivity` ("Rotate" by default). Readers get it one frame
// later, so a finger resting on the pad reads zero in the next frame.
#include <string>

#include "engine/core/ExecutionOrder.h"
#include "engine/ui/Canvas.h"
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

private:
    engine::Ref<engine::Canvas> canvas_;
    // The frame whose drags are being added up, and their sum so far (scaled).
    int dragFrame_ = -1;
    engine::Vector2 frameDrag_{0.0f};
};
