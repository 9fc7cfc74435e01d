#pragma once
// The ending scenes' helpers: the Disrupt ending brings the sound back up, the explosion's
// camera shake swells and settles, and the credits scroll down to their stop.
#include "engine/core/Behaviour.h"
#include "engine/ui/RectTransform.h"
#include "engine/view/CameraRig.h"

// Raises the global listener volume by 1 per second of game time (it enters muted).
class DisruptEndingManager : public engine::Behaviour {
public:
    void Update() override;
};

// Swells the camera shake to its peak, then lets it die away to exactly 0.
class EndCinematicNukeManager : public engine::Behaviour {
public:
    engine::Ref<engine::CameraNoise> noise;
    float maxAmplitudeGain = 0.65f;
    float amplitudeGainSpeed = 1.0f;  // per second
    float amplitudeLoseSpeed = 0.25f;
    bool hasReachedMax = false;

    void Update() override;
};

// Moves the credits down until their world height is at most yPosToReach.
class EndingCreditsManager : public engine::Behaviour {
public:
    float creditsDownSpeed = 20.0f;  // units per second
    float yPosToReach = 100.0f;
    engine::Ref<engine::RectTransform> thisRectTransform;

    void Update() override;
};
