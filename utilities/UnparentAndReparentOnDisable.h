#pragma once
// While enabled, the object sits under newParent (or at the scene root); when disabled it goes
// back under the parent it had on creation. World positions are kept across the moves.
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"

class UnparentAndReparentOnDisable : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> newParent;  // may be absent: the scene root
    bool setLocalPositionToCeroCero = true;
    engine::Ref<engine::Transform> oldParent;  // the parent on creation

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // A move can itself switch the object on or off (moving under an inactive parent, or back
    // out from under one); the hooks it causes must not move it again.
    bool moving_ = false;
};
