#pragma once
// The shadow in the trapdoor shows itself when the player, screwdriver in hand, looks up.
#include "engine/core/Behaviour.h"
#include "engine/data/EventList.h"
#include "engine/math/Math.h"

// Runs its event in every frame in which the player holds the screwdriver and looks up
// (camera pitch strictly between the two bounds, in [0, 360)).
class ShadowInTrapdoorTriggerer : public engine::Behaviour {
public:
    engine::Vector2 cameraXAngleMinMaxToTrigger{250.0f, 340.0f};
    engine::EventList eventToTrigger;

    void Update() override;
};
