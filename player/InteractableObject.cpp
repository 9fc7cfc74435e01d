/*
 * Lets an object be used when its screwdriver and cooldown conditions hold, then fires the events
 * bound in the scene.
 */
#include "player/InteractableObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "player/PlayerInteractionsManager.h"

using namespace engine;

bool InteractableObject::InteractWithObject() {
    if (canOnlyBeInteractedWithScredriverInHand) {
        auto* player = World::Current().FindObjectOfType<PlayerInteractionsManager>();
        if (!player || !player->hasScrewdriver) return false;
    }
    if (currentCooldown > 0.0f) return false;
    // Set before the event fires, so with a positive cooldown a handler that triggers the same
    // object again is refused.
    currentCooldown = interactionCooldown;
    onInteractEvent.Invoke();
    if (animToPlayOnInteract) animToPlayOnInteract->Play();
    if (setParentToNullOnInteract) transform()->SetParent(nullptr, true);
    return true;
}

void InteractableObject::StopInteractingWithObject() { onStopInteractingEvent.Invoke(); }

void InteractableObject::StartLookingAtObject() {
    // Fires before the flag changes, so handlers still read the previous isBeeingLookedAt.
    onLookedAtEvent.Invoke();
    isBeeingLookedAt = true;
}

void InteractableObject::StoptLookingAtObject() {
    onStopLookingEvent.Invoke();
    isBeeingLookedAt = false;
}

void InteractableObject::Update() { currentCooldown -= Time::DeltaTime(); }
