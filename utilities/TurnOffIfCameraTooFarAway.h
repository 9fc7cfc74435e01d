#pragma once
// Culls an object by height: it is switched off while the main camera is at least
// distanceToTurnOff above or below this component, and back on once the camera comes closer.
// Only the vertical distance counts (the levels are tall shafts).
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

class TurnOffIfCameraTooFarAway : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> thingtoTurnOnOff;
    float distanceToTurnOff = 5.0f;
    engine::Ref<engine::Transform> mainCamTransform;  // taken before the first frame

    void Start() override;
    void Update() override;
};
