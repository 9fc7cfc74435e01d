#pragma once
// The ivy demo's controller: each press of the primary mouse button (or first touch) grows a
// random ivy at the pose of trIvy.
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "utilities/IvyCaster.h"

class PlayerController : public engine::Behaviour {
public:
    engine::Ref<IvyCaster> ivyCaster;
    engine::Ref<engine::Transform> trIvy;

    void Update() override;
};
