/*
 * Puts the time scale back to 1, then loads a scene by build index; without an active scene, a
 * reset loads nothing.
 */
#include "player/LevelFlow.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

using namespace engine;

void LevelFlow::ResetLevel() {
    Time::SetTimeScale(1.0f);
    if (Scene* scene = SceneManager::GetActiveScene()) SceneManager::LoadScene(scene->BuildIndex());
}

void LevelFlow::BackToMainMenu() {
    Time::SetTimeScale(1.0f);
    SceneManager::LoadScene(0);
}
