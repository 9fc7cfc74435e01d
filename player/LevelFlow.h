#pragma once
// Leaving a level from the death screen: restart the level or go back to the main menu. Both put
// the time scale back to 1 first, so a level left while paused does not start frozen.
class LevelFlow {
public:
    // Reloads the active scene.
    static void ResetLevel();
    // Loads the main menu, the first scene of the build list.
    static void BackToMainMenu();
};
