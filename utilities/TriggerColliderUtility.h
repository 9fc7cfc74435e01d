#pragma once
// A trigger volume for scene data: colliders on the chosen layers entering or leaving the
// volume on this object fire event lists; the volume can remove itself after either.
#include "engine/core/Behaviour.h"
#include "engine/data/EventList.h"

class TriggerColliderUtility : public engine::Behaviour {
public:
    int otherColiderLayer = 0;  // layer mask: bit n stands for layer n
    bool destroyThisAfterEntering = true;
    bool destroyThisAfterExiting = false;
    engine::EventList onTrigerEnterEvent;
    engine::EventList onTrigerExitEvent;

    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

private:
    bool OnWatchedLayer(const engine::Collider* other) const;
};
