#pragma once
// Application-wide facts and requests.
#include "engine/core/World.h"

namespace engine {

class Application {
public:
    // Asks the front end to stop after this frame; the quit notification runs then.
    static void Quit() { World::Current().RequestQuit(); }
    static bool IsQuitRequested() { return World::Current().QuitRequested(); }
    static const std::string& PersistentDataPath() { return World::Current().Settings().persistentDataPath; }
    static const std::string& DataPath() { return World::Current().Settings().dataPath; }
    static int AddQuitHandler(std::function<void()> h) { return World::Current().AddQuitHandler(std::move(h)); }
    static void RemoveQuitHandler(int id) { World::Current().RemoveHandler(id); }
};

}  // namespace engine
