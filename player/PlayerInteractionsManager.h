#pragma once
// The player's hands: a ray from the view picks the one InteractableObject being looked at (or,
// when it misses, one a few degrees beside it, so a thing need not be hit dead centre), the
// on-screen "Interact" button shows only while there is one, and a press uses it. A hold lasts
// from a successful use until "Interact" is released or the player looks away, and then fires
// the target's stop event. The same component drives the screwdriver arm while the player holds
// the screwdriver: the arm follows the view with an offset and easing, keeps its tilt when the
// view looks up, and twists closer when the view looks steeply down.
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/PerWorldRef.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/physics/Physics.h"
#include "player/InteractableObject.h"

class PlayerInteractionsManager : public engine::Behaviour {
public:
    float interactionDistance = 3.0f;
    // Degrees off the view's centre that still reach a thing when the centre itself misses.
    float aimTolerance = 4.0f;
    int raycastLayer = engine::Physics::DefaultRaycastLayers;  // what the ray hits (walls block it)
    int interactableLayer = 0;                                 // which of those hold interactables
    bool shoudTriggerGrabAnimation = true;
    engine::Ref<InteractableObject> interactableBeingLokedAt;
    bool isHoldingInteraction = false;
    bool ShoudRotateArm = false;
    bool hasScrewdriver = false;
    engine::Ref<engine::Transform> armToMove;
    engine::Ref<engine::Transform> armToMoveShadow;        // may be absent
    engine::Vector3 armRotationOffset{0.0f, 0.0f, 90.0f};  // degrees
    float armLerpSpeed = 50.0f;
    float closeUpToScrewdriverAmmount = 20.0f;  // degrees
    engine::Quaternion currentArmRotation{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Ref<engine::Transform> soundPositionParent;  // may be absent
    engine::Ref<engine::AudioSource> screwdriverSource;
    std::vector<engine::Ref<engine::AudioClip>> pickUpScrewdriverClips;
    float pickUpScrewdriverDeffautPitch = 0.9f;
    float pickUpScrewdriverPitchShift = 0.1f;
    std::vector<engine::Ref<engine::AudioClip>> leaveScredriverClips;
    float leaveScredriverDeffautPitch = 0.9f;
    float leaveScredriverPitchShift = 0.1f;
    // Shown while the player holds the screwdriver (the arm with the screwdriver); may be absent.
    engine::Ref<engine::GameObject> screwdriverInHand;

    // The manager created or enabled last.
    static PlayerInteractionsManager* Instance() { return instance.Get(); }

    void GrabScrewdriver();
    void LeaveScrewdriver();

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Update() override;
    void LateUpdate() override;

    void CheckIfLookingAtObject();
    // An interactable within `aimTolerance` of the view's direction, or null.
    InteractableObject* FindNearAim(const engine::Vector3& from, const engine::Vector3& forward) const;
    void InteractWithLookedAtObject();
    void StartLookingAtObject(InteractableObject* target);
    void StopLookingAtObject();
    void StopIteractingWithObject();

private:
    void MoveArm();
    void PlayScrewdriverSound(const std::vector<engine::Ref<engine::AudioClip>>& clips, float pitch, float shift);
    static inline engine::PerWorldRef<PlayerInteractionsManager> instance;
};
