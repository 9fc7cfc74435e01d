#pragma once
// Stands at a target's position each frame, or each physics step.
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"

class FollowTargetObjectUtil : public engine::Behaviour {
public:
    bool followOnFixedUpdate = false;
    engine::Ref<engine::Transform> targetTransform;

    void Update() override;
    void FixedUpdate() override;
};
