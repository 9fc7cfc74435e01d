#pragma once
// PauseMenuManager: the in-game pause menu. The "Pause" input opens and closes it. While it is
// open game time stands still (time scale 0), the cursor is free and every sound that was
// playing is paused; closing saves the settings and resumes. ResetLevel and BackToMainMenu
// leave the scene (the death screen calls them too, from its event lists) and restore time.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/PerWorldRef.h"
#include "player/LevelExit.h"

class PauseMenuManager : public engine::Behaviour, public LevelExit {
public:
    // Root of the pause menu, shown while paused.
    engine::Ref<engine::GameObject> pauseMenuHolder;
    // The menu's main page and its options page; opening shows the first and hides the second.
    engine::Ref<engine::GameObject> pauseMenuMain;
    engine::Ref<engine::GameObject> optionsMenu;
    bool isActive = false;
    // Build index of the main menu scene, found on creation (-1 when the build lacks it).
    int mainMenuSceneIndex = -1;

    // Path of the main menu scene in the build list.
    static constexpr const char* MainMenuScenePath = "Assets/Scenes/MenuScene.scene";

    // The pause menu created last, or else the first active one of the loaded scenes.
    static PauseMenuManager* Instance();

    void ActivatePauseMenu();
    void TurnOffPauseMenu();
    void ShowCursorCursor();
    void LockAndHideCursor();
    // Loads the active scene again.
    void ResetLevel() override;
    void BackToMainMenu() override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    int focusHandler_ = -1;  // the window losing focus pauses the game
    static inline engine::PerWorldRef<PauseMenuManager> instance_;
};
