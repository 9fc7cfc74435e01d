#pragma once
// The way out of a level that the player's own screens take (the death screen's Retry and
// Main Menu): the pause menu's manager leaves the level. The menus are built on the player, so
// the player reaches that manager only through this interface; the menus install the finder
// when their types are registered.
class LevelExit {
public:
    // Loads the active scene again.
    virtual void ResetLevel() = 0;
    // Loads the main menu.
    virtual void BackToMainMenu() = 0;

    // The level exit of the loaded scenes (their pause menu), or null when there is none.
    static LevelExit* Find() { return finder_ ? finder_() : nullptr; }
    static void SetFinder(LevelExit* (*finder)()) { finder_ = finder; }

protected:
    ~LevelExit() = default;

private:
    static inline LevelExit* (*finder_)() = nullptr;
};
