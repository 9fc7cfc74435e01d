/*
 * ConsumeStaminaPerFrame subtracts stamina for one frame of sprinting and restarts the pause;
 * Update refills once that pause has run out. Update settles the tired flag before the visuals and
 * breaths that read it. LateUpdate then ages the running flag, which sets the breathing rhythm and
 * sound.
 */
#include "player/StaminaManager.h"

#include "engine/core/Time.h"
#include "engine/math/Math.h"

using namespace engine;

StaminaManager::StaminaManager() { _instance = this; }

void StaminaManager::Start() { currentStaminaLeft = maxStamina; }

void StaminaManager::ConsumeStaminaPerFrame(float staminaUseMultiplier) {
    // Returning before the pause is touched lets the refill go on while sprint stays held. With
    // the defaults the gate is 0.25 * 0.5 * 10 = 1.25.
    if (isExausted && currentStaminaLeft <= porcentageToExitTiredState * 0.5f * maxStamina) return;
    isExausted = false;
    currentStaminaLeft -= staminaUsedPerSecond * Time::DeltaTime() * staminaUseMultiplier;
    timeToRechargeStamina = timeToWaitToStartRechargingStamina;
    if (currentStaminaLeft <= 0.0f) {
        isTired = true;
        isExausted = true;
        TakeOneBearth();
        timeLeftForNextBreath = timeBetweenBreathsIftired;
    }
    isRunning = true;
    wasRunning = true;
}

void StaminaManager::Update() {
    const float dt = Time::DeltaTime();
    if (timeToRechargeStamina > 0.0f) {
        timeToRechargeStamina -= dt;
    } else if (currentStaminaLeft < maxStamina) {
        // This can overshoot by part of a frame's refill; the next Update without a drain sets it
        // back to the maximum.
        currentStaminaLeft += staminaReloadSpeed * dt;
    } else {
        currentStaminaLeft = maxStamina;
    }
    ManageTiredState();
    ManageVisuals();
}

void StaminaManager::LateUpdate() {
    // The first pass after a drain clears only wasRunning, the next clears isRunning, so the flag
    // lasts through the following Update whichever component updates first.
    if (wasRunning)
        wasRunning = false;
    else
        isRunning = false;
}

void StaminaManager::ManageTiredState() {
    // With the defaults tiredness ends at 2.5, so between 1.25 and 2.5 the player can sprint while
    // still tired.
    if (isTired && currentStaminaLeft >= porcentageToExitTiredState * maxStamina) isTired = false;
}

void StaminaManager::ManageVisuals() {
    const float dt = Time::DeltaTime();
    const float showFrom = maxStamina * porcentageToStartShowingTiredness;
    // An empty band (no maximum, or no share) shows no tiredness rather than a weight of 0/0.
    targetVolumeWeight =
        showFrom > 0.0f && currentStaminaLeft <= showFrom ? 1.0f - currentStaminaLeft / showFrom : 0.0f;
    if (PostProcessVolume* volume = tiredVolume.Get()) {
        float weight = math::Clamp(math::Lerp(volume->weight, targetVolumeWeight, volumeLerpSpeed * dt), 0.0f, 1.0f);
        // The easing only approaches zero, so a small remainder is cut off once no tiredness is
        // wanted.
        if (weight <= 0.05f && targetVolumeWeight == 0.0f) weight = 0.0f;
        volume->weight = weight;
    }

    // Shortens a wait already under way, so the faster rhythm starts at once: 2.5 s left becomes
    // 1.5 s when running begins.
    if (isTired && timeLeftForNextBreath > timeBetweenBreathsIftired) timeLeftForNextBreath = timeBetweenBreathsIftired;
    if (isRunning && timeLeftForNextBreath > timeBetweenBreathsIfRunning)
        timeLeftForNextBreath = timeBetweenBreathsIfRunning;
    timeLeftForNextBreath -= dt;
    if (timeLeftForNextBreath <= 0.0f) {
        TakeOneBearth();
        timeLeftForNextBreath = isTired     ? timeBetweenBreathsIftired
                                : isRunning ? timeBetweenBreathsIfRunning
                                            : timeBetweenBreathsIfNotRunning;
    }
}

void StaminaManager::TakeOneBearth() {
    if (ParticleSystem* particles = breathParticles.Get()) particles->Play();
    if (tiredSoundPlayer && isTired)
        tiredSoundPlayer->PlayOneShotSound();
    else if (smallBreathSoundPlayer && isRunning)
        smallBreathSoundPlayer->PlayOneShotSound();
    else if (idleBreathSoundPlayer)
        idleBreathSoundPlayer->PlayOneShotSound();
}
