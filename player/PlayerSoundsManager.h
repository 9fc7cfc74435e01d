#pragma once
// The player's footstep and jump sounds. Each sound is its own short-lived object (a one-shot
// sound set up like `stepsSource`, with a random clip and pitch) so overlapping steps never cut
// each other off. Steps come from animation events and event lists (PlayStepSound), jumps from
// the movement (PlayJumpSound).
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/view/CameraRig.h"

class PlayerSoundsManager : public engine::Behaviour {
public:
    engine::Ref<engine::AudioSource> stepsSource;  // the template of every step and jump sound
    std::vector<engine::Ref<engine::AudioClip>> stepClips;
    std::string cementTagName = "Cement";  // ground tag that selects the cement clips
    float cementVolume = 1.0f;
    std::vector<engine::Ref<engine::AudioClip>> cementStepClips;
    float cementSpatialBlend = 0.0f;
    std::vector<engine::Ref<engine::AudioClip>> jumpClips;
    float jumpVolume = 1.0f;
    float stepsDeffautPitch = 1.0f;
    float stepsPitchShift = 0.05f;  // pitch range of steps and jumps around the default
    float jumpSpatialBlend = 0.0f;
    engine::Ref<engine::Transform> positionParent;  // where the sounds play; may be absent
    bool changeParentToPositionAndZeroLocal = false;
    std::string audioSourcesNames = "StepSound";  // name of each step sound's object
    bool stopSoundsComplitly = false;             // once set, never cleared
    bool shoudAddDistortionFilter = false;
    float distortionForDistortionFilter = 0.5f;
    bool invokeStepShakeOnStep = false;
    engine::Ref<engine::ImpulseSource> shakeSource;

    // One footstep; silent while the movement is airborne (a rig without movement always steps).
    void PlayStepSound();
    void PlayJumpSound();
    // Silences steps and jumps for good.
    void MakeItStopProducingAnySounds();

private:
    void Place(engine::AudioSource* sound) const;
};
