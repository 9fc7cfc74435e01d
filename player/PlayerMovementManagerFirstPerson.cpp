/*
 * Turns each frame's input into forces on the player's Rigidbody. Update drives it: input gives a
 * movement state and a target speed, the speed is eased, a ray tests the ground, and MovePlayer
 * turns these into drag, gravity and pushes; crouch scaling, jump, speed cap and head-bob cameras
 * follow. The steps hand results on through member fields, so their order matters. Rigidbody and
 * ConstantForce are looked up in Start, and the steps that need the body return when it is absent.
 */
#include "player/PlayerMovementManagerFirstPerson.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "input/InputCtrl.h"
#include "player/HoldOrToggle.h"
#include "player/StaminaManager.h"

using namespace engine;

namespace {
// Forces are given per frame and scaled by the frame time; this turns the speed figures of
// the editor into forces of a useful size for a body of mass 1.
constexpr float ForceScale = 500.0f;

// Lengths up to 0.00001 give zero instead of a division by almost nothing; (3, 0, 4) gives (0.6,
// 0, 0.8).
Vector3 NormalizedOrZero(const Vector3& v) {
    float len = math::Magnitude(v);
    return len > 1e-5f ? v / len : Vector3(0.0f);
}
}  // namespace

PlayerMovementManagerFirstPerson* PlayerMovementManagerFirstPerson::Instance() {
    _instance = World::Current().FindObjectOfType<PlayerMovementManagerFirstPerson>();
    return _instance.Get();
}

void PlayerMovementManagerFirstPerson::ResetReadyToJump() { readyToJump = true; }

void PlayerMovementManagerFirstPerson::Start() {
    rb = gameObject()->GetComponent<Rigidbody>();
    playerConstantForce = gameObject()->GetComponent<ConstantForce>();
    currentTargetMovementSpeed = walkingSpeed;
    // ScaleForCrouch eases back to this height, so it must be read before crouching first shrinks
    // the body.
    startYScale = transform()->LocalScale().y;
}

void PlayerMovementManagerFirstPerson::OnEnable() {
    for (auto& thing : thingsToTurnOffOnDisableAndDestroyedOnDestroyed)
        if (thing) thing->SetActive(true);
}

void PlayerMovementManagerFirstPerson::OnDisable() {
    for (auto& thing : thingsToTurnOffOnDisableAndDestroyedOnDestroyed)
        if (thing) thing->SetActive(false);
}

void PlayerMovementManagerFirstPerson::OnDestroy() {
    for (auto& thing : thingsToTurnOffOnDisableAndDestroyedOnDestroyed)
        if (thing) Object::Destroy(thing.Get());
}

void PlayerMovementManagerFirstPerson::Update() {
    ReadInput();
    ManageCurrentSpeedState();
    EaseSpeed();
    CheckGround();
    MovePlayer();
    if (isCrouchingEnabled) ScaleForCrouch();
    if (isJumpEnabled && !isHeadStuck) TryJump();
    if (shoudLimitVelocityToCurrentVelocity) LimitVelocity();
    if (isHeadBobEnabled) ManageHeadBob();
}

// The offset is added in world axes. With the defaults and an upright body, a downward ray starts
// 0.15 above the body's position and is 0.25 long, so it reaches 0.1 below it.
Vector3 PlayerMovementManagerFirstPerson::RayOrigin() const {
    return transform()->Position() + positionOffsetForRaycasts;
}

void PlayerMovementManagerFirstPerson::ReadInput() {
    Vector2 move = InputCtrl::GetValue<Vector2>("Move");
    horizontalInput = move.x;
    verticalInput = move.y;
    isPressingMoveButton = horizontalInput != 0.0f || verticalInput != 0.0f;
    isPressingJumpButton = InputCtrl::GetButton("Jump");
    isPresingRunningButton =
        sprintPress_.Next(hold_or_toggle::Toggled(hold_or_toggle::SprintKey), InputCtrl::GetButtonDown("Sprint"),
                          InputCtrl::GetButton("Sprint"), !isPressingMoveButton);
    isPresingCrouchingButton = crouchPress_.Next(hold_or_toggle::Toggled(hold_or_toggle::CrouchKey),
                                                 InputCtrl::GetButtonDown("Crouch"), InputCtrl::GetButton("Crouch"));
}

void PlayerMovementManagerFirstPerson::ManageCurrentSpeedState() {
    if (currentMovementState == MovementState::crouching) {
        // Standing up under a ceiling would push the head into it: stay crouched, same speed.
        if (Physics::Raycast(RayOrigin(), transform()->Up(), nullptr, playerHeadDistance, groundLayerMask)) {
            // Returning here keeps last frame's state and target speed, and the flag also bars
            // jumping in Update.
            isHeadStuck = true;
            return;
        }
    }
    isHeadStuck = false;

    // Crouch is tested before sprint, so pressing both crouches and spends no stamina.
    if (isPresingCrouchingButton && isCrouchingEnabled) {
        currentTargetMovementSpeed = crouchingSpeed;
        currentMovementState = MovementState::crouching;
        return;
    }
    currentMovementState = isPressingMoveButton ? MovementState::walking : MovementState::idle;
    if (!isPresingRunningButton || !isSprintingEnabled || !isPressingMoveButton) {
        currentTargetMovementSpeed = walkingSpeed;
        return;
    }
    // With no store in the scene, or isRunningEnabled off, control falls through to free sprinting
    // at the bottom; an empty store walks instead.
    if (isRunningEnabled) {
        if (StaminaManager* store = StaminaManager::Instance()) {
            if (store->currentStaminaLeft <= 0.0f) {
                currentTargetMovementSpeed = walkingSpeed;
                currentMovementState = MovementState::walking;
            } else {
                store->ConsumeStaminaPerFrame(1.0f);
                currentTargetMovementSpeed = runningSpeed;
                currentMovementState = MovementState::running;
            }
            return;
        }
    }
    currentTargetMovementSpeed = runningSpeed;
    currentMovementState = MovementState::running;
}

void PlayerMovementManagerFirstPerson::EaseSpeed() {
    if (shoudLerpCurrentMovementSpeed) {
        float goal = isPressingMoveButton ? currentTargetMovementSpeed : 0.0f;
        // At 60 frames a second the default lerpSpeed closes 14/60, about 23%, of the gap each
        // frame: from 0 towards 5 gives 1.17, then 2.06.
        currentMovementSpeed = math::Lerp(currentMovementSpeed, goal, lerpSpeed * Time::DeltaTime());
    } else {
        currentMovementSpeed = currentTargetMovementSpeed;
    }
}

void PlayerMovementManagerFirstPerson::CheckGround() {
    RaycastHit hit;
    grounded = Physics::Raycast(RayOrigin(), -transform()->Up(), &hit, playerHeight, groundLayerMask);
    if (grounded && hit.collider)
        currentGroundTag = hit.collider->gameObject()->Tag();
    else
        currentGroundTag.clear();
}

bool PlayerMovementManagerFirstPerson::OnSlope() {
    // Cleared first so a miss cannot leave the normal of an earlier slope behind.
    slopeHit = RaycastHit{};
    if (!Physics::Raycast(RayOrigin(), -transform()->Up(), &slopeHit, playerHeight)) return false;
    // Normals come back from the physics with float noise (a 40 degree face measures 39.9998,
    // a flat one a hair above 0): compare to a thousandth of a degree, so flat ground stays flat
    // and a face exactly at the limit is not a slope.
    float angle = std::round(math::Angle(math::Up, slopeHit.normal) * 1000.0f) / 1000.0f;
    return angle < maxSlopeAngle && angle != 0.0f;
}

// Meaningful only after OnSlope has returned true, since it reads slopeHit. Projection shortens
// the vector and normalising restores it, so steepness does not reduce the push.
Vector3 PlayerMovementManagerFirstPerson::GetSlopeMoveDirection() const {
    return NormalizedOrZero(math::ProjectOnPlane(moveDirection, slopeHit.normal));
}

void PlayerMovementManagerFirstPerson::MovePlayer() {
    if (!rb) return;
    float dt = Time::DeltaTime();
    if (grounded)
        rb->drag = (currentMovementState == MovementState::idle && abruptlyStopIfPlayerNotMovingAndOnGround)
                       ? abruptlyStopDrag
                       : groundDrag;
    else
        rb->drag = airDrag;

    Vector3 forward = orientationTransform ? orientationTransform->Forward() : transform()->Forward();
    Vector3 right = orientationTransform ? orientationTransform->Right() : transform()->Right();
    // Not unit length: forward plus right together measure about 1.41, so the force lines
    // normalise it, and a diagonal or a half-pushed stick pushes like a full one.
    moveDirection = forward * verticalInput + right * horizontalInput;

    if (doSlopeHandling) {
        if (OnSlope()) {
            // Gravity would slide the body down the slope when it stands still; the forces below
            // keep it on the surface instead.
            rb->useGravity = false;
            if (playerConstantForce) playerConstantForce->SetEnabled(false);
            rb->AddForce(GetSlopeMoveDirection() * currentMovementSpeed * ForceScale * dt, ForceMode::Force);
            // ForceScale is negated to turn up into down. It acts only while rising, to press the
            // body to the surface; at 60 frames a second the default gives 4 * 500 / 60, about 33.
            if (rb->velocity().y > 0.0f)
                rb->AddForce(transform()->Up() * downwardsForceOnSlopeUp * -ForceScale * dt, ForceMode::Force);
        } else {
            // Undoes the slope branch; without it a body that leaves a slope would stay
            // weightless.
            rb->useGravity = true;
            if (playerConstantForce) playerConstantForce->SetEnabled(true);
        }
    }

    // Steering is weaker in the air: at 60 frames a second, a speed of 5 gives 5 * 500 / 60, about
    // 42, on the ground and about 15 off it.
    float airFactor = grounded ? 1.0f : airSpeedMultiplier;
    rb->AddForce(NormalizedOrZero(moveDirection) * currentMovementSpeed * ForceScale * airFactor * dt,
                 ForceMode::Force);
}

void PlayerMovementManagerFirstPerson::ScaleForCrouch() {
    Vector3 scale = transform()->LocalScale();
    float goal = currentMovementState == MovementState::crouching ? crouchYScale : startYScale;
    Vector3 target(scale.x, goal, scale.z);
    transform()->SetLocalScale(math::Lerp(scale, target, crouchYScaleLerpSpeed * Time::DeltaTime()));
}

void PlayerMovementManagerFirstPerson::TryJump() {
    if (!isPressingJumpButton || !readyToJump || !grounded || !rb) return;
    // Cleared at once, because the ground ray can still hit just after take-off and a held button
    // would add a second impulse next frame.
    readyToJump = false;
    Invoke("ResetReadyToJump", jumpCooldown);
    Vector3 v = rb->velocity();
    // Zeroing the vertical speed first makes each jump start alike, whether the body was sinking
    // or rising.
    rb->SetVelocity(Vector3(v.x, 0.0f, v.z));
    rb->AddForce(transform()->Up() * jumpForce, ForceMode::Impulse);
    if (playerSoundsManager) playerSoundsManager->PlayJumpSound();
}

void PlayerMovementManagerFirstPerson::LimitVelocity() {
    if (!rb) return;
    Vector3 v = rb->velocity();
    Vector3 flat(v.x, 0.0f, v.z);
    // Only horizontal speed is capped, so falls and jumps are untouched: (6, -3, 8) with a target
    // of 5 becomes (3, -3, 4).
    if (math::Magnitude(flat) > currentTargetMovementSpeed) {
        Vector3 limited = math::Normalized(flat) * currentTargetMovementSpeed;
        rb->SetVelocity(Vector3(limited.x, v.y, limited.z));
    }
}

void PlayerMovementManagerFirstPerson::ManageHeadBob() {
    GameObject* chosen = nullptr;
    // No input comes first, so a motionless crouch uses the standing rig. A rig left unset drops
    // to the later tests, and if none matches the cameras stay as they are.
    if (!isPressingMoveButton && standingStillVirtualCamera) {
        chosen = standingStillVirtualCamera.Get();
    } else if (currentMovementState == MovementState::crouching && crouchingVirtualCamera) {
        chosen = crouchingVirtualCamera.Get();
    } else if (currentMovementState == MovementState::walking && walkingVirtualCamera) {
        chosen = walkingVirtualCamera.Get();
    } else if (currentMovementState == MovementState::running && runningVirtualCamera) {
        chosen = runningVirtualCamera.Get();
    }
    if (!chosen) return;
    TurnOffAllVirtualCameras(chosen);
    chosen->SetActive(true);
}

void PlayerMovementManagerFirstPerson::TurnOffAllVirtualCameras(GameObject* except) {
    for (GameObject* rig : {standingStillVirtualCamera.Get(), walkingVirtualCamera.Get(), runningVirtualCamera.Get(),
                            crouchingVirtualCamera.Get()})
        if (rig && rig != except) rig->SetActive(false);
}
