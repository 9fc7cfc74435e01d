#pragma once
// Scene loading by build index or name, for game code.
#include "engine/core/World.h"

namespace engine {

class SceneManager {
public:
    // Replaces the loaded scenes at the end of the frame (objects kept across loads stay).
    static void LoadScene(int buildIndex) { World::Current().LoadScene(buildIndex); }
    static void LoadScene(std::string_view name) { World::Current().LoadScene(name); }
    static Scene* GetActiveScene() { return World::Current().ActiveScene(); }
    static int SceneCountInBuildSettings() { return static_cast<int>(World::Current().BuildList().size()); }
    static int AddSceneLoadedHandler(World::SceneLoadedHandler h) {
        return World::Current().AddSceneLoadedHandler(std::move(h));
    }
    static void RemoveSceneLoadedHandler(int id) { World::Current().RemoveSceneLoadedHandler(id); }
};

}  // namespace engine
