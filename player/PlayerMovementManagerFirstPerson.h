#pragma once
// Moves the player's physical body on foot: walking, sprinting, crouching, jumping, slopes and
// the head-bob rigs. Sits on the body, next to its Rigidbody and ConstantForce.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/PerWorldRef.h"
#include "engine/math/Math.h"
#include "engine/physics/Physics.h"
#include "player/HoldOrToggle.h"
#include "player/MovementState.h"
#include "player/PlayerSoundsManager.h"

class PlayerMovementManagerFirstPerson : public engine::Behaviour {
public:
    // Movement
    bool isSprintingEnabled = true;
    float walkingSpeed = 5.0f;
    bool isRunningEnabled = true;  // sprinting draws on the stamina store when there is one
    float runningSpeed = 9.0f;
    float crouchingSpeed = 3.0f;
    engine::Ref<engine::Transform> orientationTransform;
    float currentTargetMovementSpeed = 7.0f;
    float currentMovementSpeed = 0.0f;
    bool isPresingRunningButton = false;
    bool isPresingCrouchingButton = false;
    bool abruptlyStopIfPlayerNotMovingAndOnGround = true;
    float abruptlyStopDrag = 30.0f;
    // Ground check
    float groundDrag = 7.0f;
    float airDrag = 0.4f;
    int groundLayerMask = engine::Physics::DefaultRaycastLayers;  // ground, and ceiling when crouched
    float playerHeight = 0.25f;                                   // length of the ground and slope rays
    bool grounded = false;
    std::string currentGroundTag;
    // Jumping
    bool isJumpEnabled = true;
    float jumpForce = 12.0f;
    float jumpCooldown = 0.45f;
    float airSpeedMultiplier = 0.35f;
    bool isPressingJumpButton = false;
    bool readyToJump = true;
    // The player's sound component; asked to play the jump sound (by name, "PlayJumpSound").
    engine::Ref<PlayerSoundsManager> playerSoundsManager;
    // Crouching
    bool isCrouchingEnabled = true;
    float playerHeadDistance = 2.0f;  // length of the ceiling ray while crouched
    float crouchYScale = 0.5f;
    float crouchYScaleLerpSpeed = 7.0f;
    float startYScale = 1.0f;
    bool isHeadStuck = false;
    // Limit velocity and speed easing
    bool shoudLimitVelocityToCurrentVelocity = true;
    bool shoudLerpCurrentMovementSpeed = true;
    float lerpSpeed = 14.0f;
    // Slope handling
    bool doSlopeHandling = true;
    float maxSlopeAngle = 40.0f;
    float downwardsForceOnSlopeUp = 4.0f;
    engine::RaycastHit slopeHit;
    engine::Vector3 positionOffsetForRaycasts{0.0f, 0.15f, 0.0f};
    // Head bob: each rig is a virtual camera whose shake is that state's bob.
    bool isHeadBobEnabled = true;
    engine::Ref<engine::GameObject> standingStillVirtualCamera;
    engine::Ref<engine::GameObject> walkingVirtualCamera;
    engine::Ref<engine::GameObject> runningVirtualCamera;
    engine::Ref<engine::GameObject> crouchingVirtualCamera;
    // Inputs and physics
    float horizontalInput = 0.0f;
    float verticalInput = 0.0f;
    bool isPressingMoveButton = false;
    engine::Vector3 moveDirection{0.0f};
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<engine::ConstantForce> playerConstantForce;
    MovementState currentMovementState = MovementState::walking;
    std::vector<engine::Ref<engine::GameObject>> thingsToTurnOffOnDisableAndDestroyedOnDestroyed;

    // The first movement component of the loaded scenes, searched for on every read; null when
    // there is none.
    static PlayerMovementManagerFirstPerson* Instance();

    // Ends the jump cooldown (the delayed call "ResetReadyToJump").
    void ResetReadyToJump();

    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The steps of a frame, in the order Update runs them.
    void ManageCurrentSpeedState();
    void MovePlayer();
    bool OnSlope();
    engine::Vector3 GetSlopeMoveDirection() const;
    void TurnOffAllVirtualCameras(engine::GameObject* except);

private:
    void ReadInput();
    void EaseSpeed();
    void CheckGround();
    void ScaleForCrouch();
    void TryJump();
    void LimitVelocity();
    void ManageHeadBob();
    engine::Vector3 RayOrigin() const;

    static inline engine::PerWorldRef<PlayerMovementManagerFirstPerson> _instance;
    // Sprint and crouch held or toggled, as the player chose.
    HoldOrToggle sprintPress_, crouchPress_;
};
