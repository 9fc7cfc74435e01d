/*
 * Watches a body's height, raises the death screen once it drops to the limit, and later fades it.
 * Update drives both stages: ShowDeathScreen schedules StartRemovingOpacity, whose flag then lets
 * FadeStep run each frame. The two button handlers leave the level through LevelExit.
 */
#include "player/PlayerFallingManager.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "input/Cursor.h"
#include "engine/core/Log.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "player/LevelExit.h"

using namespace engine;

void PlayerFallingManager::Update() {
    const Transform* body = bodyToWatch ? bodyToWatch.Get() : transform();
    if (body->Position().y <= distanceInYToShowDeathScreen && !deathScreenAlreadyShown && canvasWithDeathScreen)
        ShowDeathScreen();
    if (shoudStartRemoovingOpacity && deathscreenBackgroundCanvasGroup) FadeStep();
}

void PlayerFallingManager::ShowDeathScreen() {
    Cursor::lockState = CursorLockMode::Confined;
    Cursor::visible = true;
    if (camNoise) {
        camNoise->amplitudeGain = 0.0f;
        camNoise->frequencyGain = 0.0f;
    }
    // Update tests this flag, so further frames below the limit neither replay the animation nor
    // schedule the fade again.
    deathScreenAlreadyShown = true;
    canvasWithDeathScreen->SetActive(true);
    // Retry has the focus, so Enter or a pad's South retries as soon as it has faded in.
    if (auto* first = canvasWithDeathScreen->GetComponentInChildren<engine::Selectable>())
        if (engine::EventSystem* events = engine::EventSystem::current())
            events->SetSelectedGameObject(first->gameObject());
    if (animator) animator->Play(deathAnimName);
    if (turnOnWhenDead) turnOnWhenDead->SetActive(true);
    if (fallingWindSource) fallingWindSource->Stop();
    for (auto& o : turnOffWhenDead)
        if (o) o->SetActive(false);
    Invoke("StartRemovingOpacity", timeToStartRemoovingOpacity);
}

void PlayerFallingManager::FadeStep() {
    const float step = removeOpacitySpeed * Time::DeltaTime();
    CanvasGroup* background = deathscreenBackgroundCanvasGroup.Get();
    // The background goes first and the button group waits for it. From alpha 1 down to 0.5 at
    // 0.25 per second, the wait is about 2 seconds.
    if (background->alpha > targetRemovedOpacity) {
        background->alpha = std::clamp(background->alpha - step, 0.0f, 1.0f);
    } else {
        // The last step can overshoot, so the alpha is pinned to the exact target.
        background->alpha = targetRemovedOpacity;
        if (toMenuButtonCanvasGroup)
            toMenuButtonCanvasGroup->alpha = std::clamp(toMenuButtonCanvasGroup->alpha + step, 0.0f, 1.0f);
    }
    // Runs alongside both stages at twice the rate: at 0.25 per second the text goes from 0 to 1
    // in 2 seconds.
    if (youDiedTextCanvasGroup)
        youDiedTextCanvasGroup->alpha = std::clamp(youDiedTextCanvasGroup->alpha + 2.0f * step, 0.0f, 1.0f);
}

void PlayerFallingManager::StartRemovingOpacity() { shoudStartRemoovingOpacity = true; }

namespace {
// The death screen leaves the level through the scene's pause menu; without one it stays.
LevelExit* PauseMenu() {
    LevelExit* exit = LevelExit::Find();
    if (!exit) Debug::LogError("The death screen found no pause menu to leave the level through.");
    return exit;
}
}  // namespace

void PlayerFallingManager::ToMainMenuButtonPressed() {
    if (LevelExit* exit = PauseMenu()) exit->BackToMainMenu();
}

void PlayerFallingManager::RetryChaseSceneButtonPressed() {
    if (LevelExit* exit = PauseMenu()) exit->ResetLevel();
}
