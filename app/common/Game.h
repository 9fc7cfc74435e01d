#pragma once
// Setting up the game's World: where its files are, which subsystems start, the build list.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/WavCapture.h"
#include "engine/core/World.h"

namespace murel {

struct GameOptions {
    std::filesystem::path assets;  // empty: found next to the executable
    std::string prefsFile;         // empty: MUREL_PREFS or the user's data directory
    std::string executable;        // the program's path, to find files beside it
    std::string font;              // empty: the renderer's default font
    bool startHost = true;         // start the host application's Java side
    std::string audioOut;          // write the mix to this WAVE file (see AudioOut)
};

// Writes the World's mix to a WAVE file while it lives: switches the sound to the loopback device
// (48 kHz stereo, rendered in step with the frames, so frame N's sound starts at sample frame
// N * frame time * 48000) and marks each scene load with a cue point named after the scene.
class AudioOut {
public:
    // std::runtime_error when the file cannot be written or OpenAL has no loopback device.
    AudioOut(engine::World& world, const std::filesystem::path& file);
    ~AudioOut();
    AudioOut(const AudioOut&) = delete;
    AudioOut& operator=(const AudioOut&) = delete;
    // Finishes the file and prints where it went; the destructor does it too.
    void Finish();

private:
    engine::World& world_;
    std::unique_ptr<engine::WavCapture> capture_;
    int sceneHandler_ = 0;
};
// Starts writing the sound to options.audioOut into `out` (left null without one). False, with the
// reason printed, when the file cannot be written or OpenAL has no loopback device: the run stops.
bool StartAudioOut(engine::World& world, const GameOptions& options, std::unique_ptr<AudioOut>& out);

// The running program's own file: /proc/self/exe where the system has it, since argv[0] is only
// a name when the program was found through PATH; else `argv0`.
std::filesystem::path ProgramPath(const char* argv0);
// The folder of the game's content: MUREL_ASSETS, else the installed content (see
// InstalledDataFolder), else "assets" beside or above the executable (a build folder).
std::filesystem::path FindAssets(const std::filesystem::path& executable);
// Where an installed program's shared files are: PREFIX/share/murel for PREFIX/bin/PROGRAM, found
// from the program's own location so a moved prefix still works. Empty when the program does
// not run from an install (no assets there).
std::filesystem::path InstalledDataFolder(const std::filesystem::path& executable);
// The font installed beside the content, or empty when the program does not run from an install.
std::string InstalledFont(const std::filesystem::path& executable);
// The preference store's file: the option, else MUREL_PREFS, else $XDG_DATA_HOME/murel/prefs.db
// (~/.local/share/murel/prefs.db).
std::string ResolvePrefsFile(const std::string& option);

// Creates the World, reads the build list and registers every subsystem's start-up steps.
std::unique_ptr<engine::World> CreateGameWorld(const GameOptions& options);

// Advances the game by one frame. A failure that escapes the frame is logged and the game goes
// on, so the loop still reaches the quit save.
void StepFrame(engine::World& world, float realDeltaSeconds);

}  // namespace murel
