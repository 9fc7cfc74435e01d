#pragma once
// Spins its object: the world Euler angles grow by turnSpeeds degrees per second.
#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

class TurnObjectWithLocalEulerAngles : public engine::Behaviour {
public:
    engine::Vector3 turnSpeeds{0.0f};

    void Update() override;
};
