#pragma once
// Picks one of several alternatives (a prop, a route) before the first frame: switches the
// chosen one on, and by default all the others off.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"

class ChooseRandomTransformToEnableFromList : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Transform>> transformsToChooseFrom;  // must not be empty
    bool turnOffAllTransformsBeforeTurningARandomOneOn = true;

    void Start() override;
};
