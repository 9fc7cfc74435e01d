#include <algorithm>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/EventSystem.h"
#include "menus/DataToSave.h"
#include "world/DoIFYouAlreadyPassedCinematicOnce.h"
#include "world/FromIntroToNextSceneManager.h"
#include "world/OnEnterSceneBlackOutManager.h"
#include "world/SceneFlow.h"

using namespace engine;

void FromIntroToNextSceneManager::GoToNextScene() { LoadNextSceneInBuildOrder(); }

void DoIFYouAlreadyPassedCinematicOnce::Start() {
    DataToSave* save = DataToSave::Instance();
    if (!save)
        Debug::LogWarning(
            "DoIFYouAlreadyPassedCinematicOnce: no settings holder; the introduction counts as never watched");
    passedCinematicOnce = save && save->passedCinematicOnce;
    if (passedCinematicOnce) {
        doOnStartIfPassedCinematicOnce.Invoke();
        timeToPressSpaceToSkip = timeToPressSpaceToSkipIfCinematicWasPassed;
    } else {
        timeToPressSpaceToSkip = timeToPressSpaceToSkipIfCinematicWasNOTPassed;
    }
}

void DoIFYouAlreadyPassedCinematicOnce::Update() {
    // Space on a keyboard, a pad's South button, or a finger held anywhere on a touch screen
    // (which has no Space).
    // The skip is a delayed call that letting go cancels, so only an unbroken hold gets there.
    EventSystem* pointers = EventSystem::current();
    const bool held = Input::GetKey(KeyCode::Space) || Input::GetKey(KeyCode::PadSouth) ||
                      (pointers && pointers->PressedPointerCount() > 0);
    if (held && !holding_) Invoke("SkipIntroScene", timeToPressSpaceToSkip);
    if (!held && holding_) CancelInvoke("SkipIntroScene");
    holding_ = held;
}

void DoIFYouAlreadyPassedCinematicOnce::SkipIntroScene() {
    if (objectToTurnOnIfSkipedCinematic) objectToTurnOnIfSkipedCinematic->SetActive(true);
}

void OnEnterSceneBlackOutManager::Awake() {
    if (blackOutGroup) blackOutGroup->alpha = std::clamp(startAlpha, 0.0f, 1.0f);
    Invoke("StartDeblaking", timeToStartDeblakingOut);
}

void OnEnterSceneBlackOutManager::StartDeblaking() { shoudBeDeblaking = true; }

void OnEnterSceneBlackOutManager::Update() {
    if (!shoudBeDeblaking || !blackOutGroup) return;
    // Opacity is a fraction: it stays in [0, 1] whichever way the fade runs.
    float alpha = std::clamp(blackOutGroup->alpha - blackOutSpeed * Time::DeltaTime(), 0.0f, 1.0f);
    blackOutGroup->alpha = alpha;
    if (alpha <= 0.0f && destroyAfterFinishing) Object::Destroy(gameObject());
    if (shoudHaveTargetAlpha && alpha >= targetAlpha) blackOutGroup->alpha = targetAlpha;
}
