#pragma once
// The screwdriver: taking it puts the player's arm into screwdriver mode and holds the ladder
// movement; leaving it undoes both. Its interaction event lists call these two operations.
#include "engine/core/Behaviour.h"
#include "engine/data/EventList.h"

class ScrewdriverManager : public engine::Behaviour {
public:
    void GrabScrewdriver();
    void LeaveScrewdriver();
};

// Fires its event list once the player holds the screwdriver; by default it then removes its
// object, so it fires once. Kept, it fires in every frame the screwdriver is held.
class TriggerWhenPlayerGrabsScrewdriver : public engine::Behaviour {
public:
    engine::EventList triggerOnGrabScrewdriver;
    bool destroyOnTrigger = true;

    void Update() override;
};
