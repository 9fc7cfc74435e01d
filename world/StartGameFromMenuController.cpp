#include "world/StartGameFromMenuController.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "input/Cursor.h"
#include "world/SceneFlow.h"

using namespace engine;

namespace {
float Clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }
}  // namespace

void StartGameFromMenuController::StartCutscene() {
    isCutsceneStarted = true;
    // The black layer covers the menu from now on, so no button can be pressed mid-glide.
    if (darkenCanvasGroup) darkenCanvasGroup->blocksRaycasts = true;
    LockAndHideCursor();
}

void StartGameFromMenuController::LockAndHideCursor() {
    Cursor::lockState = CursorLockMode::Locked;
    Cursor::visible = false;
}

void StartGameFromMenuController::StartGame() {
    if (mainMenuManager)
        mainMenuManager->GoToNextScene();
    else
        LoadNextSceneInBuildOrder();
}

void StartGameFromMenuController::Update() {
    if (!isCutsceneStarted) return;
    const float dt = Time::DeltaTime();
    // The glide rate eases up from 0, so the camera sets off gently.
    actualMovmentLerpSpeed =
        glm::mix(actualMovmentLerpSpeed, movmentLerpSpeed, Clamp01(increaseLerpSpeedLearpSpeed * dt));
    if (endCameraPos)
        transform()->SetPosition(
            glm::mix(transform()->Position(), endCameraPos->Position(), Clamp01(actualMovmentLerpSpeed * dt)));
    if (!darkenCanvasGroup) return;
    // Eased toward a target above 1, so full black arrives in a finite time; the stored opacity
    // itself stays a fraction.
    const float alpha = glm::mix(darkenCanvasGroup->alpha, alphaTarget, Clamp01(darkenLerpSpeed * dt));
    darkenCanvasGroup->alpha = std::min(alpha, 1.0f);
    if (alpha >= 1.0f && !calledStartGame) {
        calledStartGame = true;
        Invoke("StartGame", timeToStartGameAfterFullDark);
    }
}
