#pragma once
// Copies the chosen world coordinates of a target each frame; the others stay.
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"

class FollowTargetPositionByAxis : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> target;
    bool onX = true;
    bool onY = true;
    bool onZ = true;

    void Update() override;
};
