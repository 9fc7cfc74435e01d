#pragma once
// Death by falling: once the body it sits on is at or below a world height, the death screen
// shows (once): the view stops shaking, the body plays its death animation, chosen objects are
// switched, the falling wind stops, and after a pause the background fades to half opacity
// while the message and then the buttons fade in. The buttons restart the level or leave to the
// main menu through the scene's pause menu (LevelExit).
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/audio/Audio.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/view/CameraRig.h"

class PlayerFallingManager : public engine::Behaviour {
public:
    float distanceInYToShowDeathScreen = 4.0f;              // world height
    float timeToStartRemoovingOpacity = 4.0f;               // seconds between the screen and the fades
    engine::Ref<engine::GameObject> canvasWithDeathScreen;  // without it nothing happens
    engine::Ref<engine::CanvasGroup> deathscreenBackgroundCanvasGroup;
    float targetRemovedOpacity = 0.5f;
    float removeOpacitySpeed = 0.25f;        // alpha per second
    engine::Ref<engine::Animator> animator;  // may be absent
    std::string deathAnimName = "PlayerDeathAnim";
    engine::Ref<engine::GameObject> turnOnWhenDead;  // may be absent
    std::vector<engine::Ref<engine::GameObject>> turnOffWhenDead;
    engine::Ref<engine::CanvasGroup> youDiedTextCanvasGroup;   // may be absent
    engine::Ref<engine::CanvasGroup> toMenuButtonCanvasGroup;  // may be absent
    engine::Ref<engine::CameraNoise> camNoise;
    engine::Ref<engine::AudioSource> fallingWindSource;  // may be absent
    bool deathScreenAlreadyShown = false;
    bool shoudStartRemoovingOpacity = false;
    // The body whose height counts; absent: the object this sits on. Lets the rig's root carry
    // the manager, where a scene placing the rig can set the death height.
    engine::Ref<engine::Transform> bodyToWatch;

    void ToMainMenuButtonPressed();
    void RetryChaseSceneButtonPressed();
    void StartRemovingOpacity();

    void Update() override;

private:
    void ShowDeathScreen();
    void FadeStep();
};
