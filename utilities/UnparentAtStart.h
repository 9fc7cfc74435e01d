#pragma once
// Moves its object to the scene root before the first frame, keeping its world pose.
#include "engine/core/Behaviour.h"

class UnparentAtStart : public engine::Behaviour {
public:
    void Start() override;
};
