#pragma once
// The main menu's start cut-scene: the camera glides toward a point at a rate that itself speeds
// up, the screen darkens, and a moment after full black the next scene of the build list loads.
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "menus/MainMenuManager.h"

class StartGameFromMenuController : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> endCameraPos;
    float movmentLerpSpeed = 1.0f;             // final glide rate, per second
    float increaseLerpSpeedLearpSpeed = 1.0f;  // how fast the glide rate grows, per second
    float actualMovmentLerpSpeed = 0.0f;
    engine::Ref<engine::CanvasGroup> darkenCanvasGroup;
    float darkenLerpSpeed = 1.25f;
    // Above 1, so the easing reaches full black in a finite time.
    float alphaTarget = 1.25f;
    float timeToStartGameAfterFullDark = 0.25f;
    bool calledStartGame = false;
    // The menu that moves on to the next scene; without one the next scene of the build list loads.
    engine::Ref<MainMenuManager> mainMenuManager;
    bool isCutsceneStarted = false;

    // For the menu's start button: the glide and darkening begin, the black layer stops pointer
    // input from reaching the menu, the cursor is locked and hidden.
    void StartCutscene();
    void LockAndHideCursor();
    // Delayed call "StartGame": on to the scene after the menu, through the main menu.
    void StartGame();
    void Update() override;
};
