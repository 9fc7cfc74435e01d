#pragma once
// Fades an audio source out from the first frame on, audioVolLowerSpeed of volume per second.
#include "engine/audio/Audio.h"
#include "engine/core/Behaviour.h"

class LowerAudioSourceVolumeOnStart : public engine::Behaviour {
public:
    engine::Ref<engine::AudioSource> source;  // when absent, the one on this object
    float audioVolLowerSpeed = 1.0f;

    void Awake() override;
    void Update() override;
};
