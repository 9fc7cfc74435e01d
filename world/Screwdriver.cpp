/*
 * Passes taking and leaving the screwdriver on to two player singletons, hands first and ladder
 * second, and polls the hands to fire an event list. Each singleton is fetched anew and tested on
 * its own, so the hand change still happens in a scene without ladder movement.
 */
#include "world/Screwdriver.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "player/PlayerInteractionsManager.h"
#include "player/PlayerLadderMovementManager.h"

using namespace engine;

void ScrewdriverManager::GrabScrewdriver() {
    if (PlayerInteractionsManager* hands = PlayerInteractionsManager::Instance())
        hands->GrabScrewdriver();
    else
        Debug::LogWarning("ScrewdriverManager: there is no player to take the screwdriver");
    if (PlayerLadderMovementManager* ladder = PlayerLadderMovementManager::Instance())
        ladder->GrabSrewdriverAndStopMoving();
}

void ScrewdriverManager::LeaveScrewdriver() {
    if (PlayerInteractionsManager* hands = PlayerInteractionsManager::Instance())
        hands->LeaveScrewdriver();
    else
        Debug::LogWarning("ScrewdriverManager: there is no player to leave the screwdriver");
    if (PlayerLadderMovementManager* ladder = PlayerLadderMovementManager::Instance())
        ladder->LeaveSrewdriverAndStartMoving();
}

void TriggerWhenPlayerGrabsScrewdriver::Update() {
    PlayerInteractionsManager* hands = PlayerInteractionsManager::Instance();
    if (!hands || !hands->hasScrewdriver) return;
    // The list runs before the object is marked for destruction, so its entries can still use this
    // object.
    triggerOnGrabScrewdriver.Invoke();
    if (destroyOnTrigger) Object::Destroy(gameObject());
}
