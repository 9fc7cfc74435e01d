#pragma once
// Switches a list of scene objects off before the first frame (things that are on in the scene
// data so they can be edited, and that later events switch on).
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

class ListToTurnOffOnStart : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> toTurnOffOnStart;

    void Start() override;
};
