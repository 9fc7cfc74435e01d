#pragma once
// Holds the chosen world Euler angles at zero each frame (a label that must stay upright on a
// swinging object).
#include "engine/core/Behaviour.h"

class SetRotationToCero : public engine::Behaviour {
public:
    bool onX = true;
    bool onY = true;
    bool onZ = true;

    void Update() override;
};
