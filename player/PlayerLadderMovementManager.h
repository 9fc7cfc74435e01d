#pragma once
// The climbing body: moves along its own up axis with the vertical part of "Move" (any non-zero
// input climbs at full force), with a speed that pulses with a sine over time, sprints on the
// stamina store, and plays a climb animation whose direction and rate follow the climb. It can
// be held still for a time (timeToStartMoving: the start delay, the chase) or stopped while the
// player handles the screwdriver.
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/PerWorldRef.h"
#include "engine/math/Math.h"
#include "engine/physics/Physics.h"

class PlayerLadderMovementManager : public engine::Behaviour {
public:
    float normalMovementSpeed = 2.0f;
    float runningMovementSpeed = 4.0f;
    bool isRunningEnabled = true;  // an empty stamina store then forces the normal speed
    float currentMovementSpeed = 0.0f;
    float velocityAdderOnSineAmmount = 0.5f;     // amplitude of the speed pulse
    float velocityAdderSineSpeedWalking = 5.0f;  // radians per second
    engine::Vector3 moveDirection{0.0f};
    engine::Ref<engine::Rigidbody> rb;
    float verticalInput = 0.0f;
    bool isPresingRunningButton = false;
    bool shoudLimitVelocityToCurrentVelocity = true;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Animator> animatorShadow;
    float maxAnimSpeedFor1Speed = 1.75f;  // climbing speed at which the climb plays at rate 1
    bool differentAnimsForUpAndDown = true;
    float animationTransitionTime = 0.1f;
    std::string climbAnimationForwardsName = "PlayerClimb";
    std::string climbAnimationBackwardsName = "PlayerClimbBackwards";
    std::string climbAnimationIdleName = "PlayerClimbIdle";
    bool canMove = true;  // false while the screwdriver is in use
    std::vector<engine::Ref<engine::GameObject>> thingsToTurnOffOnDisableAndDestroyedOnDestroyed;
    float timeToStartMoving = 0.5f;  // seconds the climber is still held

    // Kept once found; searched for in the loaded scenes whenever absent or destroyed.
    static PlayerLadderMovementManager* Instance();

    void GrabSrewdriverAndStopMoving();
    void LeaveSrewdriverAndStartMoving();

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Climb();
    void AnimateClimb();
    static inline engine::PerWorldRef<PlayerLadderMovementManager> _instance;
};
