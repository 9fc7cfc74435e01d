#pragma once
// Setting up the game's World: where its files are, which subsystems start, the build list.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/World.h"

namespace murel {

struct GameOptions {
    std::filesystem::path assets;  // empty: found next to the executable
    std::string prefsFile;         // empty: MUREL_PREFS or the user's data directory
    std::string executable;        // the program's path, to find files beside it
    bool startHost = true;         // start the host application's Java side
};

// The folder of the game's content: MUREL_ASSETS, else "assets" beside or above the executable.
std::filesystem::path FindAssets(const std::filesystem::path& executable);
// The preference store's file: the option, else MUREL_PREFS, else $XDG_DATA_HOME/murel/prefs.db
// (~/.local/share/murel/prefs.db).
std::string ResolvePrefsFile(const std::string& option);

// Creates the World, reads the build list and registers every subsystem's start-up steps.
std::unique_ptr<engine::World> CreateGameWorld(const GameOptions& options);

// Advances the game by one frame. A failure that escapes the frame is logged and the game goes
// on, so the loop still reaches the quit save.
void StepFrame(engine::World& world, float realDeltaSeconds);

}  // namespace murel
