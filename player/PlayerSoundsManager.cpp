/*
 * Makes one short-lived sound per footstep or jump: a clip list is chosen, OneShotSound builds a
 * source from stepsSource, Place puts it at positionParent, and it plays. A missing template or an
 * empty clip list ends the request silently.
 */
#include "player/PlayerSoundsManager.h"

#include "player/PlayerMovementManagerFirstPerson.h"
#include "utilities/OneShotSound.h"

using namespace engine;

void PlayerSoundsManager::PlayStepSound() {
    if (stopSoundsComplitly || !stepsSource || stepClips.empty()) return;
    PlayerMovementManagerFirstPerson* movement = PlayerMovementManagerFirstPerson::Instance();
    if (movement && !movement->grounded) return;

    // Cement needs both a matching ground tag and clips of its own; otherwise the step falls back
    // to stepClips and skips the cement volume and blend.
    const bool onCement = movement && movement->currentGroundTag == cementTagName && !cementStepClips.empty();
    AudioSource* sound =
        OneShotSound::FromTemplate(audioSourcesNames, stepsSource.Get(), onCement ? cementStepClips : stepClips,
                                   stepsDeffautPitch, stepsPitchShift, 1.75f);
    if (!sound) return;
    if (onCement) {
        sound->volume = cementVolume;
        sound->spatialBlend = cementSpatialBlend;
    }
    // Placement and filter come before Play so that the sound starts with them applied.
    Place(sound);
    if (shoudAddDistortionFilter) OneShotSound::Distort(sound, distortionForDistortionFilter);
    sound->Play();
    if (invokeStepShakeOnStep && shakeSource) shakeSource->GenerateImpulse();
}

void PlayerSoundsManager::PlayJumpSound() {
    if (stopSoundsComplitly || !stepsSource || jumpClips.empty()) return;
    AudioSource* sound =
        OneShotSound::FromTemplate("JumpSound", stepsSource.Get(), jumpClips, stepsDeffautPitch, stepsPitchShift, 1.5f);
    if (!sound) return;
    sound->volume = jumpVolume;
    sound->spatialBlend = jumpSpatialBlend;
    Place(sound);
    sound->Play();
}

void PlayerSoundsManager::MakeItStopProducingAnySounds() { stopSoundsComplitly = true; }

void PlayerSoundsManager::Place(AudioSource* sound) const {
    Transform* at = positionParent.Get();
    if (!at) return;
    Transform* t = sound->transform();
    t->SetPosition(at->Position());
    // As a child at local zero the sound follows a moving parent; otherwise it stays where it was
    // started.
    if (changeParentToPositionAndZeroLocal) {
        t->SetParent(at, true);
        t->SetLocalPosition(Vector3(0.0f));
    }
}
