#pragma once
// Destroys its object after a time; on the way out it can spawn a copy of a template where it
// stood and switch another object on. Every one-shot sound object carries one.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

class DestroyAfterXSeconds : public engine::Behaviour {
public:
    // Seconds of scaled time left.
    float timeToDestroyObject = 3.0f;
    engine::Ref<engine::GameObject> thingToSpawnOnDestroy;   // an object template; may be absent
    engine::Ref<engine::GameObject> thingToTurnOnOnDestroy;  // a scene object; may be absent

    // Called instead of destroying the object when set (one-shot sounds park their object for
    // the next sound).
    void (*onExpired)(engine::GameObject&) = nullptr;
    // Counts down again from `seconds`.
    void Restart(float seconds) {
        timeToDestroyObject = seconds;
        done_ = false;
    }

    void Update() override;

private:
    bool done_ = false;
};
