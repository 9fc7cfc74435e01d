#pragma once
// Fades an audio source in, upSpeed of volume per second, and holds it at maxVolume.
#include "engine/audio/Audio.h"
#include "engine/core/Behaviour.h"

class MakeSourceUpVolumeSlowly : public engine::Behaviour {
public:
    engine::Ref<engine::AudioSource> source;
    float upSpeed = 0.1f;
    float maxVolume = 1.0f;
    bool setStartVolume = true;  // on creation the volume becomes startVolume
    float startVolume = 0.0f;

    void Awake() override;
    void Update() override;
};
