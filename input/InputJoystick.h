#pragma once
// An on-screen joystick posting its stick position (a 2D vector, "Move" by default) after
// each frame's updates, every frame; readers get it in the next frame.
#include <string>

#include "engine/core/ExecutionOrder.h"
#include "engine/ui/EventSystem.h"
#include "input/InputBase.h"
#include "input/JoystickStick.h"

class InputJoystick : public InputBase,
                      public JoystickStick,
                      public engine::IPointerDownHandler,
                      public engine::IDragHandler,
                      public engine::IPointerUpHandler {
public:
    static constexpr int Order = engine::order::Controls;

    InputJoystick();

    // Editor-set.
    std::string key = "Move";

    const std::string& InputKey() const override { return key; }
    void SetInputKey(std::string k) override { key = std::move(k); }

    // A press is handled as a drag.
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    // Back to the centre; nothing is posted here.
    void OnPointerUp(engine::PointerEventData& e) override;

    void Start() override;
    void LateUpdate() override;

protected:
    void Release() override;
};
