#pragma once
// Leaves its parent before the first frame and then follows it from the scene root: the
// parent's position plus an unrotated offset, and the parent's rotation at each physics step.
// Following from the root keeps the object out of the parent's scale and physics.
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"

class FollowParentAndUnparentUtil : public engine::Behaviour {
public:
    bool followOnFixedUpdate = false;
    bool turnOffIfParentOffOrDestroyed = false;
    bool useStartLocalPosAsOffset = false;
    engine::Vector3 originalLocalPos{0.0f};
    engine::Ref<engine::Transform> originalParent;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
};
