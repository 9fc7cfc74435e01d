#pragma once
// A door on a hinge: eases between the pose it starts in (closed) and the local rotation of
// `openedTransform` (open), switches scene objects with its state, fires events and plays a door
// sound. Usually bound to an InteractableObject's event list (OpenCloseDoor).
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/EventList.h"

class InteracteableDoorScript : public engine::Behaviour {
public:
    float openSpeed = 8.0f;
    float closeSpeed = 5.0f;
    std::vector<engine::Ref<engine::GameObject>> toBeOffWhenDoorIsOpen;
    bool cantBeClosed = false;  // once open, the door stays open
    bool isOpen = false;        // the current and the initial state
    engine::Ref<engine::Transform> openedTransform;
    engine::Quaternion startRotation{1.0f, 0.0f, 0.0f, 0.0f};  // the closed pose
    engine::Ref<engine::AudioSource> openCloseSource;
    std::vector<engine::Ref<engine::AudioClip>> openClips;
    std::vector<engine::Ref<engine::AudioClip>> closeClips;  // empty: closing uses openClips
    float openCloseDeffautPitch = 1.0f;
    float openClosePitchShift = 0.05f;
    engine::Ref<engine::Transform> soundPositionParent;  // may be absent
    bool changeParentToSoundPositionAndZeroLocal = false;
    engine::EventList onDoorOpen;
    engine::EventList afterDoorFullyClosed;  // 3 seconds after a close, unless reopened first

    void OpenCloseDoor();
    void DoorFullyClosed();

    void Start() override;
    void Update() override;

private:
    void PlayDoorSound();
};
