#pragma once
// Fades a text standing in the world out, starting timeToStartLower seconds after the first
// frame, lowerSpeed of alpha per second.
#include "engine/core/Behaviour.h"
#include "engine/ui/Text.h"

class InWorldTextLowerAlpha : public engine::Behaviour {
public:
    engine::Ref<engine::RichText> text;
    float lowerSpeed = 1.0f;
    float timeToStartLower = 1.0f;
    bool startLowering = false;

    void Start() override;
    void Update() override;
    // The delayed call that starts the fade.
    void StartLowering();
};
