/*
 * Keeps the body under the main camera and picks its animation anew each frame from the movement's
 * state and button flag. Start moves the body from the player rig to the camera, so Update also
 * watches the remembered rig and destroys the body once it is gone. Looping states and one-shots
 * both end in ChangeAnimationTo, which drives the body's animator and, if present, the shadow's.
 */
#include "player/PlayerVisualsController.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/view/Camera.h"

using namespace engine;

PlayerVisualsController* PlayerVisualsController::Instance() {
    // Searches only while the cached reference is empty; a failed search returns null and is
    // repeated on the next call.
    if (!instance) instance = World::Current().FindObjectOfType<PlayerVisualsController>();
    return instance.Get();
}

void PlayerVisualsController::OnEnable() { transform()->SetLocalPosition(Vector3(0.0f)); }

void PlayerVisualsController::Start() {
    // Must come before the move to the camera, since afterwards Parent() would give the camera
    // instead of the rig.
    if (Transform* parent = transform()->Parent()) oldParentPlayer = parent->gameObject();
    if (Camera* cam = Camera::main()) transform()->SetParent(cam->transform(), true);
}

void PlayerVisualsController::Update() {
    transform()->SetLocalPosition(Vector3(0.0f));
    // Set again every frame, because the parent camera's pitch and roll would otherwise tilt the
    // body.
    if (Camera* cam = Camera::main())
        transform()->SetRotation(math::Euler(0.0f, cam->transform()->EulerAngles().y, 0.0f));
    ChooseAnimation();
    if (!oldParentPlayer) Object::Destroy(gameObject());
}

void PlayerVisualsController::ChooseAnimation() {
    PlayerMovementManagerFirstPerson* movement = playerMovement.Get();
    if (!movement) return;
    Transform* model = transform()->ChildCount() > 0 ? transform()->GetChild(0) : nullptr;
    const std::string* state = nullptr;
    if (movement->currentMovementState == MovementState::crouching) {
        if (model) model->SetLocalPosition(Vector3(0.0f, playerYoffsetWhenCrouching, 0.0f));
        state = movement->isPressingMoveButton ? &crouchingAnimationName : &crouchingIdleAnimationName;
    } else {
        if (model) model->SetLocalPosition(Vector3(0.0f));
        // The button is tested before the state, so a running state with no button held still
        // plays idle.
        if (!movement->isPressingMoveButton) {
            state = &idleAnimationName;
        } else if (movement->currentMovementState == MovementState::running) {
            state = &runningAnimationName;
        } else if (movement->currentMovementState == MovementState::walking) {
            state = &walkingAnimationName;
        } else {
            Debug::Log("No animation state, THIS SHOUD NOT HAPPEN");
            return;
        }
    }
    ChangeAnimationTo(*state, 0, false);
}

void PlayerVisualsController::PlayInteractAnimation() { ChangeAnimationTo(interactAnimationName, 1, true); }

void PlayerVisualsController::PlayGrabAnimation() { ChangeAnimationTo(grabAnimationName, 1, true); }

void PlayerVisualsController::ChangeAnimationTo(const std::string& animName, int animLayer,
                                                bool playNoMaterAnimatorState) {
    if (animName.empty()) return;
    Animator* anim = animator.Get();
    if (!anim) return;
    // A stopped controller would never get through a blend: switch it at once (and the shadow
    // with it, so the two bodies never disagree).
    if (anim->speed == 0.0f) {
        anim->Play(animName, animLayer);
        if (Animator* shadow = shadowsAnimator.Get()) shadow->Play(animName, animLayer);
    }
    // ChooseAnimation asks every frame, so without these two checks the blend would keep
    // restarting. One-shots skip them and start over even while already playing.
    if (!playNoMaterAnimatorState) {
        if (anim->IsInTransition(animLayer)) return;
        if (anim->IsCurrentState(animLayer, animName)) return;
    }
    anim->CrossFadeInFixedTime(animName, animationTransitionTime, animLayer);
    if (Animator* shadow = shadowsAnimator.Get())
        shadow->CrossFadeInFixedTime(animName, animationTransitionTime, animLayer);
}
