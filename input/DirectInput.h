#pragma once
// One direction of a four-direction joystick (InputJoystickFourDirect makes one per direction, as
// a child object): posts a boolean, true while the stick lies within the threshold of its
// direction.
#include <string>

#include "engine/math/Math.h"
#include "input/InputBase.h"

class DirectInput : public InputBase {
public:
    const std::string& InputKey() const override { return inputKey_; }
    void SetInputKey(std::string k) override { inputKey_ = std::move(k); }
    engine::Vector2 Direct() const { return direct_; }
    // Stores the direction normalised (zero when its length is not above 0.00001).
    void SetDirect(engine::Vector2 v);
    float Threshold = 0.0f;

    // Posts whether the stick lies along this direction: dot(v, direction) > Threshold. Only
    // while this input's own object is set active.
    void UpdateValue(engine::Vector2 v);

protected:
    void Release() override;

private:
    std::string inputKey_;
    engine::Vector2 direct_{0.0f, 0.0f};
};
