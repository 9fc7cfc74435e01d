/*
 * Resolves the shared look settings, storing the search result in `_instance`.
 */
#include "player/PlayerStatsManager.h"

#include "engine/core/World.h"

PlayerStatsManager* PlayerStatsManager::Instance() {
    if (!_instance) _instance = engine::World::Current().FindObjectOfType<PlayerStatsManager>();
    return _instance.Get();
}
