#pragma once
// Moves its object to the scene root on creation and keeps it across scene changes.
#include "engine/core/Behaviour.h"

class UnparentAnThenKeepAcrossLoads : public engine::Behaviour {
public:
    void Awake() override;
};
