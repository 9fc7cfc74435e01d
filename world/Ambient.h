#pragma once
// Ambient events that react to the player (measured by the main camera) without being puzzles.
#include <cstdint>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/data/EventList.h"
#include "engine/math/Math.h"

// A crow that takes off when the player comes near: it flies away from the player (or along a
// given direction), speeding up and slowly tipping downward, and is removed after a while
// (delayed call "DoAfterXSeconds").
class CrowManager : public engine::Behaviour {
public:
    float timeToDestroyAfterTriggering = 10.0f;
    float distanceToTriggerCrow = 8.0f;
    float maxFlyAwaySpeed = 8.0f;
    float flyAwaySpeed = 2.0f;  // acceleration, units per second per second
    float turnSpeed = 180.0f;   // degrees per second
    float currentFlySpeed = 0.0f;
    float rotateDownSpeed = 0.05f;
    engine::Ref<engine::Animator> animator;
    engine::EventList toDoOnTrigger;
    engine::Vector3 cameraOffset{0.0f, -3.5f, 0.0f};
    engine::Ref<engine::Transform> specificFlightDirection;
    bool crowFliyingAway = false;
    engine::Vector3 directionToFlyAway{0.0f};

    void Update() override;
    void DoAfterXSeconds();

private:
    void TakeOff(const engine::Vector3& cameraPosition);
    void Fly(float dt);
};

// Shadowy figures among the trees: the children of this object, one shown at a time, always
// facing the player. A shadow vanishes when the player comes close, looks at it from middle
// distance, or stares at it from afar for a while (delayed call "DestroyCurrentShadow"); the
// next one then appears.
class ForestShadowsManager : public engine::Behaviour {
public:
    float distanceToChangeShadowWhenClose = 20.0f;
    float distanceToChangeShadowWhenLookingAtShadow = 35.0f;
    float angleToChangeShadow = 0.93f;                   // a cosine
    float angleToChangeShadowNoMatterDistance = 0.995f;  // a cosine
    float timeToLookAtShadowNoMatterDistanceToDissapere = 1.0f;
    bool destroyShadowAfterUse = true;
    std::vector<engine::Ref<engine::GameObject>> shadowsObjectsList;
    std::int32_t currentShadowIndex = 0;

    void Awake() override;
    void Update() override;
    void DestroyCurrentShadow();

private:
    void ChooseShadow();
};

// Turns its object about the world's up axis: a flock circling overhead.
class RotatingBirdsManager : public engine::Behaviour {
public:
    float rotationSpeed = 9.0f;  // degrees per second

    void Update() override;
};

// Switches its target on and off: a warning light that blinks. The target is shown for `onTime`
// seconds of every `period`, `phase` seconds into the cycle at the scene's start, so lights on
// one mast can blink in turn. It follows the scaled time: a paused game holds it as it is.
class BlinkingLight : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> thingToBlink;
    float period = 1.6f;
    float onTime = 0.6f;
    float phase = 0.0f;

    void Update() override;
};
