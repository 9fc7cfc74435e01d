/*
 * Eases a hinged door towards its open or closed rotation in Update, which follows the state that
 * OpenCloseDoor flips. The flip also switches the listed objects, plays a sound, and either fires
 * the open event or schedules the closed one.
 */
#include "player/InteracteableDoorScript.h"

#include "engine/core/Time.h"
#include "utilities/OneShotSound.h"

using namespace engine;

void InteracteableDoorScript::Start() { startRotation = transform()->LocalRotation(); }

void InteracteableDoorScript::Update() {
    Quaternion target = isOpen && openedTransform ? openedTransform->LocalRotation() : startRotation;
    float speed = isOpen ? openSpeed : closeSpeed;
    // Each step covers a share of what remains, so the door slows near its target: speed 8 and a
    // 0.02 s frame give 16 percent.
    transform()->SetLocalRotation(math::Lerp(transform()->LocalRotation(), target, speed * Time::DeltaTime()));
}

void InteracteableDoorScript::OpenCloseDoor() {
    if (isOpen && cantBeClosed) return;
    isOpen = !isOpen;
    for (auto& o : toBeOffWhenDoorIsOpen)
        if (o) o->SetActive(!isOpen);
    // Drops a closed event still waiting from an earlier close, so reopening in time cancels it.
    CancelInvoke("DoorFullyClosed");
    if (isOpen)
        onDoorOpen.Invoke();
    else
        Invoke("DoorFullyClosed", 3.0f);
    PlayDoorSound();
}

void InteracteableDoorScript::DoorFullyClosed() { afterDoorFullyClosed.Invoke(); }

void InteracteableDoorScript::PlayDoorSound() {
    if (!openCloseSource || openClips.empty()) return;
    // isOpen has already flipped here, so false means the door is closing.
    const auto& clips = !isOpen && !closeClips.empty() ? closeClips : openClips;
    AudioSource* sound = OneShotSound::FromTemplate("OpenCloseSound", openCloseSource.Get(), clips,
                                                    openCloseDeffautPitch, openClosePitchShift, 1.0f);
    if (!sound) return;
    if (Transform* at = soundPositionParent.Get()) {
        sound->transform()->SetPosition(at->Position());
        if (changeParentToSoundPositionAndZeroLocal) {
            sound->transform()->SetParent(at, true);
            sound->transform()->SetLocalPosition(Vector3(0.0f));
        }
    }
    sound->Play();
}
