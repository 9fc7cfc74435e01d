#pragma once
// Fades all sound out (the listener's master volume) starting a while after the first frame.
// It never raises the volume again: whatever comes next (an ending) does.
#include "engine/core/Behaviour.h"

class StartLoweringAudioSourceVolumeAfterXSeconds : public engine::Behaviour {
public:
    float timeToStartLoweringLisenerVolume = 3.0f;
    float loweringLisenerVolumeSpeed = 0.85f;  // master volume per second
    bool isLoweringAudioLisenerVolume = false;

    void Start() override;
    void Update() override;
    // The delayed call that starts the fade.
    void StartLoweringAudioLisenerVolume();
};
