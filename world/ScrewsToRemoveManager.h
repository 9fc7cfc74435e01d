#pragma once
// A panel held by screws: every direct child of the screw holder is a screw. Each screw's
// interaction calls TakeOutScrew; once none remain the completion runs once: its event list, the
// panel's animation (optionally detached from its parent first) and the lock sound.
#include <cstdint>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/audio/Audio.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/data/EventList.h"

class ScrewsToRemoveManager : public engine::Behaviour {
public:
    engine::EventList onFinishedTakingOutAllScrews;
    engine::Ref<engine::Transform> screwHolder;
    // Screws still in place; counted from the holder on creation.
    std::int32_t ammountOfScrewsToTakeOut = 99999999;
    bool hasTrigeredEvent = false;
    engine::Ref<engine::Animation> animToPlayOnFinishedTakingOutAllScrews;
    bool unparentOnFinishedTakingOutAllScrews = false;
    engine::Ref<engine::Transform> soundPositionParent;
    bool changeParentToSoundPositionAndZeroLocal = false;
    engine::Ref<engine::AudioSource> removeScrewSource;
    std::vector<engine::Ref<engine::AudioClip>> removeScrewClips;
    float removeScrewDeffautPitch = 1.0f;
    float removeScrewPitchShift = 0.05f;
    engine::Ref<engine::AudioSource> removeLockSource;
    std::vector<engine::Ref<engine::AudioClip>> removeLockClips;
    float removeLockDeffautPitch = 1.0f;
    float removeLockPitchShift = 0.05f;

    void Awake() override;
    void Update() override;
    // One screw fewer (no lower bound: the scene's screws each call it once), and its sound.
    void TakeOutScrew();
    void FinishedTakingOutAllScrews();
};
