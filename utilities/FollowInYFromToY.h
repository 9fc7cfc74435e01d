#pragma once
// Follows the main camera's height while the camera is strictly inside a band of heights,
// easing towards it; x and z stay. An optional object is switched on while the camera is in
// the band and off outside it.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"

class FollowInYFromToY : public engine::Behaviour {
public:
    engine::Vector2 maxMinYFollow{30.0f, 1000.0f};  // lower and upper height
    float lerpSpeed = 15.0f;
    engine::Ref<engine::GameObject> turnOnOffWhenOnRange;  // may be absent

    void Update() override;
};
