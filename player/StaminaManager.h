#pragma once
// The player's stamina store: sprinting drains it frame by frame, it refills after a pause, and
// running it dry makes the player tired until it is back at a share of the maximum. Tiredness
// shows as a screen effect that fades in as stamina falls and as breaths (a particle puff and a
// sound) whose rhythm quickens when running and more when tired.
#include "engine/core/Behaviour.h"
#include "engine/core/PerWorldRef.h"
#include "engine/graphics/Graphics.h"
#include "engine/view/PostProcess.h"
#include "utilities/PlayRandomSoundFromList.h"

class StaminaManager : public engine::Behaviour {
public:
    StaminaManager();

    float maxStamina = 10.0f;
    float timeToWaitToStartRechargingStamina = 3.0f;  // pause after the last drain
    float staminaReloadSpeed = 2.0f;                  // per second
    float staminaUsedPerSecond = 1.0f;
    float porcentageToExitTiredState = 0.25f;  // fraction of maxStamina
    engine::Ref<engine::PostProcessVolume> tiredVolume;
    float volumeLerpSpeed = 1.0f;
    float targetVolumeWeight = 0.0f;
    float porcentageToStartShowingTiredness = 0.25f;      // fraction of maxStamina
    engine::Ref<engine::ParticleSystem> breathParticles;  // may be absent
    float timeBetweenBreathsIfNotRunning = 2.5f;
    float timeBetweenBreathsIfRunning = 1.5f;
    float timeBetweenBreathsIftired = 1.25f;
    float timeLeftForNextBreath = 1.0f;
    bool isRunning = false;                                       // drained this frame or the one before
    bool wasRunning = false;                                      // drained this frame
    engine::Ref<PlayRandomSoundFromList> tiredSoundPlayer;        // may be absent
    engine::Ref<PlayRandomSoundFromList> smallBreathSoundPlayer;  // may be absent
    engine::Ref<PlayRandomSoundFromList> idleBreathSoundPlayer;   // may be absent
    float timeToRechargeStamina = 0.0f;                           // what is left of the pause before refilling
    bool isTired = false;
    float currentStaminaLeft = 0.0f;
    bool isExausted = false;  // ran dry and not drained since

    // The last store created, or null.
    static StaminaManager* Instance() { return _instance.Get(); }

    // Drains one frame of sprinting. Once the store ran dry it drains nothing more until it has
    // refilled past half the tired exit mark, so the player can sprint while it refills.
    void ConsumeStaminaPerFrame(float staminaUseMultiplier);
    void ManageTiredState();
    void ManageVisuals();
    void TakeOneBearth();

    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    static inline engine::PerWorldRef<StaminaManager> _instance;
};
