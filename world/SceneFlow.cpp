/*
 * Loads the scene after the active one by index, refusing negative indices, since -1 plus one
 * would load scene 0.
 */
#include "world/SceneFlow.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"

void LoadNextSceneInBuildOrder() {
    engine::Scene* active = engine::SceneManager::GetActiveScene();
    if (!active || active->BuildIndex() < 0) {
        engine::Debug::LogError("There is no scene in the build list to go on from");
        return;
    }
    engine::SceneManager::LoadScene(active->BuildIndex() + 1);
}
