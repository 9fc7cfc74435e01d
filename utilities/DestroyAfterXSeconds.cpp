/*
 * Counts scaled frame time down to zero, then runs the expiry steps once, ending in either the
 * onExpired hook or destruction.
 */
#include "utilities/DestroyAfterXSeconds.h"

#include "engine/core/Time.h"
#include "engine/data/Instantiate.h"

using namespace engine;

void DestroyAfterXSeconds::Update() {
    if (done_) return;
    timeToDestroyObject -= Time::DeltaTime();
    if (timeToDestroyObject > 0.0f) return;
    // Set before the hook runs, so a Restart made inside onExpired is not overwritten.
    done_ = true;
    if (GameObject* spawn = thingToSpawnOnDestroy.Get())
        Instantiate(spawn, transform()->Position(), spawn->transform()->Rotation());
    if (GameObject* on = thingToTurnOnOnDestroy.Get()) on->SetActive(true);
    if (onExpired)
        onExpired(*gameObject());
    else
        Object::Destroy(gameObject());
}
