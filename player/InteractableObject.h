#pragma once
// Something the player can use by looking at it and pressing "Interact". What using it does is
// bound in the scene data to its event lists (open a door, take the screwdriver, pull a lever).
#include <string>

#include "engine/anim/Animation.h"
#include "engine/core/Behaviour.h"
#include "engine/data/EventList.h"

class InteractableObject : public engine::Behaviour {
public:
    engine::EventList onInteractEvent;
    engine::EventList onStopInteractingEvent;
    engine::EventList onLookedAtEvent;
    engine::EventList onStopLookingEvent;
    // What the player calls it ("Door"), shown under the desktop's aim dot while it is aimed at:
    // the English text, translated when shown. Empty: nothing is shown.
    std::string displayName;
    bool isBeeingLookedAt = false;
    bool playinteractAnimationWhenInteracted = true;
    bool playGrabAnimationWhenInteracted = false;  // used when the interact animation is off
    bool canOnlyBeInteractedWithScredriverInHand = false;
    engine::Ref<engine::Animation> animToPlayOnInteract;  // may be absent
    bool setParentToNullOnInteract = false;
    float interactionCooldown = 0.0f;  // seconds
    float currentCooldown = 0.0f;      // counts down every frame, without a floor

    // False while the cooldown runs, or when it needs the screwdriver and the player has none;
    // otherwise restarts the cooldown, fires onInteractEvent, plays animToPlayOnInteract and
    // detaches from the parent when asked to.
    bool InteractWithObject();
    void StopInteractingWithObject();
    void StartLookingAtObject();
    void StoptLookingAtObject();

    void Update() override;
};
