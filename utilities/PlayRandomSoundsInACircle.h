#pragma once
// Ambient calls from far away: at random intervals plays a clip from a list at a random point
// of a ring around the component, level with it.
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

class PlayRandomSoundsInACircle : public engine::Behaviour {
public:
    engine::Vector2 minMaxTimeBetweenSounds{15.0f, 35.0f};  // seconds
    float timeLeftToPlayLoonSound = 20.0f;                  // until the next sound
    engine::Vector2 radiusToSpawn{22.0f, 40.0f};            // inner and outer radius of the ring
    // Moved to each sound's point (a marker, or an object that carries other effects).
    engine::Ref<engine::Transform> soundPositionParent;
    engine::Ref<engine::AudioSource> audioSource;  // the template
    std::vector<engine::Ref<engine::AudioClip>> randomClips;
    float deffautPitch = 1.0f;
    float pitchShift = 0.05f;

    void Update() override;

private:
    void PlayOneSound();
};
