#pragma once
// Plays one clip drawn from a list as a one-shot sound object, set up like a template source:
// footsteps, breathing, menu clicks, the monster's calls.
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"

class PlayRandomSoundFromList : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> soundPositionParent;  // may be absent
    // With soundPositionParent: the sound object also moves under it, at local position zero.
    bool changeParentToSoundPositionAndZeroLocal = false;
    engine::Ref<engine::AudioSource> audioSource;  // the template
    std::vector<engine::Ref<engine::AudioClip>> randomClips;
    float deffautPitch = 1.0f;
    float pitchShift = 0.05f;
    bool shoudAddDistortionFilter = false;
    float distortionForDistortionFilter = 0.5f;

    // Plays one sound; nothing (and no object) without a template source or clips.
    void PlayOneShotSound();
};
