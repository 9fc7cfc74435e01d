#pragma once
// A joystick that posts four booleans instead of a vector: one DirectInput child per
// direction (up, down, left, right), each true while the stick lies within the threshold of
// its direction. The joystick itself registers and posts nothing; its direction inputs are
// its children, so hiding it releases them.
#include <array>
#include <string>

#include "engine/core/ExecutionOrder.h"
#include "engine/core/Object.h"
#include "engine/ui/EventSystem.h"
#include "input/DirectInput.h"
#include "input/JoystickStick.h"

class InputJoystickFourDirect : public engine::UIBehaviour,
                                public JoystickStick,
                                public engine::IPointerDownHandler,
                                public engine::IDragHandler,
                                public engine::IPointerUpHandler {
public:
    static constexpr int Order = engine::order::Controls;

    InputJoystickFourDirect();

    // Editor-set.
    std::string upKey = "Up";
    std::string downKey = "Down";
    std::string leftKey = "Left";
    std::string rightKey = "Right";
    // Cosine of the widest angle from a direction that still counts as it (45 degrees).
    float threshold = 0.70710677f;

    // Up, down, left, right; filled on creation.
    const std::array<engine::Ref<DirectInput>, 4>& Inputs() const { return inputs_; }

    // Makes a child object named after the key with a DirectInput for that direction.
    DirectInput* AddDirect(const std::string& key, engine::Vector2 direct);
    // Gives a direction input its key and threshold; nothing for a missing input.
    static void UpdateDirect(DirectInput* input, const std::string& key, float threshold);
    // After the settings were edited: pass the keys and the threshold on to the direction inputs.
    void OnSettingsChanged();

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    std::array<engine::Ref<DirectInput>, 4> inputs_;
    bool created_ = false;
};
