/*
 * Moves a climber along its own up axis with physics forces and keeps the climbing animation in
 * step with the body's real velocity. Update reads the input, waits out timeToStartMoving and then
 * calls Climb, which picks the speed, spends stamina, pushes and caps the body, and ends in
 * AnimateClimb. The screwdriver methods clear and set canMove, which Update checks before
 * climbing.
 */
#include "player/PlayerLadderMovementManager.h"

#include <cmath>

#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "input/InputCtrl.h"
#include "player/StaminaManager.h"

using namespace engine;

PlayerLadderMovementManager* PlayerLadderMovementManager::Instance() {
    if (!_instance) _instance = World::Current().FindObjectOfType<PlayerLadderMovementManager>();
    return _instance.Get();
}

void PlayerLadderMovementManager::Awake() { rb = GetComponent<Rigidbody>(); }

void PlayerLadderMovementManager::OnEnable() {
    for (auto& o : thingsToTurnOffOnDisableAndDestroyedOnDestroyed)
        if (o) o->SetActive(true);
    // Still until the first climb sets the rate from the climbing speed.
    if (animator) animator->speed = 0.0f;
}

void PlayerLadderMovementManager::OnDisable() {
    for (auto& o : thingsToTurnOffOnDisableAndDestroyedOnDestroyed)
        if (o) o->SetActive(false);
}

void PlayerLadderMovementManager::OnDestroy() {
    for (auto& o : thingsToTurnOffOnDisableAndDestroyedOnDestroyed)
        if (o) Object::Destroy(o.Get());
}

void PlayerLadderMovementManager::Update() {
    // Desktop testing: jump the climber to the top of the tallest ladder.
    if (Input::GetKey(KeyCode::LeftControl) && Input::GetKey(KeyCode::Space) && Input::GetKey(KeyCode::M) &&
        Input::GetMouseButtonDown(0))
        transform()->SetPosition(Vector3(0.0f, 195.0f, 0.0f));

    verticalInput = InputCtrl::GetValue<Vector2>("Move").y;
    isPresingRunningButton = InputCtrl::GetButton("Sprint");

    if (timeToStartMoving > 0.0f) {
        timeToStartMoving -= Time::DeltaTime();
        GrabSrewdriverAndStopMoving();
        // The hold ends with the climber free, even if the screwdriver had stopped it before.
        canMove = true;
        return;
    }
    if (canMove) Climb();
}

void PlayerLadderMovementManager::Climb() {
    StaminaManager* store = StaminaManager::Instance();
    float base = normalMovementSpeed;
    // Empty stamina blocks the sprint only when isRunningEnabled is set and a store exists.
    bool outOfStamina = isRunningEnabled && store && store->currentStaminaLeft <= 0.0f;
    if (isPresingRunningButton && verticalInput != 0.0f && !outOfStamina) {
        base = runningMovementSpeed;
        if (store) store->ConsumeStaminaPerFrame(1.0f);
    }
    // The sine makes the speed swing around its base: a base of 2 with an amount of 0.5 moves
    // between 1.5 and 2.5.
    currentMovementSpeed =
        base + velocityAdderOnSineAmmount * std::sin(Time::TimeSinceStart() * velocityAdderSineSpeedWalking);

    moveDirection = transform()->Up() * verticalInput;
    Rigidbody* body = rb.Get();
    if (!body) return;
    float length = glm::length(moveDirection);
    // Avoids dividing by zero when there is no input. Otherwise only the direction survives, so a
    // half-pushed stick climbs with full force.
    Vector3 dir = length < 0.00001f ? Vector3(0.0f) : moveDirection / length;
    body->AddForce(dir * currentMovementSpeed * 500.0f * Time::DeltaTime(), ForceMode::Force);

    if (shoudLimitVelocityToCurrentVelocity) {
        Vector3 v = body->velocity();
        // Only the vertical part is capped and its sign is kept: with a limit of 2, -3 becomes -2.
        if (std::abs(v.y) > currentMovementSpeed) {
            v.y = std::copysign(currentMovementSpeed, v.y);
            body->SetVelocity(v);
        }
    }
    AnimateClimb();
}

void PlayerLadderMovementManager::AnimateClimb() {
    Animator* anim = animator.Get();
    if (!anim || !rb) return;
    float vy = rb->velocity().y;
    // Waiting for a running transition to end keeps the fade from restarting every frame.
    if (differentAnimsForUpAndDown && !anim->IsInTransition(0)) {
        const std::string& wanted = vy >= 0.0f ? climbAnimationForwardsName : climbAnimationBackwardsName;
        if (!anim->IsCurrentState(0, wanted)) {
            anim->CrossFadeInFixedTime(wanted, animationTransitionTime, 0);
            if (animatorShadow) animatorShadow->CrossFadeInFixedTime(wanted, animationTransitionTime, 0);
        }
    }
    // The rate follows the velocity, not the input, so the animation stands still when the body
    // does. With a divisor of 2, a speed of 3 plays at 1.5.
    float rate = std::abs(vy) / maxAnimSpeedFor1Speed;
    anim->speed = rate;
    if (animatorShadow) animatorShadow->speed = rate;
}

void PlayerLadderMovementManager::GrabSrewdriverAndStopMoving() {
    canMove = false;
    // Both bodies are part of every climbing rig; a rig without them simply has nothing to pose.
    for (Animator* anim : {animator.Get(), animatorShadow.Get()}) {
        if (!anim) continue;
        // Climbing may have left the rate at 0, which would freeze the fade to idle.
        anim->speed = 1.0f;
        anim->CrossFadeInFixedTime(climbAnimationIdleName, animationTransitionTime, 0);
    }
}

// No pose is set here; with separate up and down animations, AnimateClimb leaves idle on the next
// climb.
void PlayerLadderMovementManager::LeaveSrewdriverAndStartMoving() { canMove = true; }
