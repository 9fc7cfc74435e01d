#pragma once
// The visible body of the walking player: a model that hangs under the main camera, turns with
// the view's yaw only, and plays the animation state that matches the movement (idle, walking,
// running, crouching), plus one-shot interact and grab animations on layer 1. Every change is
// mirrored onto the shadow-casting copy of the body.
#include <string>

#include "engine/anim/Animation.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/PerWorldRef.h"
#include "player/PlayerMovementManagerFirstPerson.h"

class PlayerVisualsController : public engine::Behaviour {
public:
    float animationTransitionTime = 0.25f;    // seconds
    float playerYoffsetWhenCrouching = 0.5f;  // height of the model's first child while crouching
    std::string idleAnimationName = "PlayerIdle";
    std::string walkingAnimationName = "PlayerWalking";
    std::string runningAnimationName = "PlayerRunning";
    std::string crouchingAnimationName = "PlayerCrouching";
    std::string crouchingIdleAnimationName = "PlayerCrouchingIdle";
    std::string interactAnimationName = "PlayerInteract";
    std::string grabAnimationName = "PlayerGrab";
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Animator> shadowsAnimator;  // may be absent
    engine::Ref<PlayerMovementManagerFirstPerson> playerMovement;
    // The model's parent before its first frame (the player rig); the model dies with it.
    engine::Ref<engine::GameObject> oldParentPlayer;

    // The controller found last, or the first of the loaded scenes when that one is gone.
    static PlayerVisualsController* Instance();

    void PlayInteractAnimation();
    void PlayGrabAnimation();
    // Cross-fades to `animName` on `animLayer`, unless a transition runs there or the state
    // already plays (`playNoMaterAnimatorState` overrides both). An animator stopped at playback
    // rate 0 is switched to the state at once first.
    void ChangeAnimationTo(const std::string& animName, int animLayer, bool playNoMaterAnimatorState);

    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    void ChooseAnimation();
    static inline engine::PerWorldRef<PlayerVisualsController> instance;
};
