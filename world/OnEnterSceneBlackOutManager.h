#pragma once
// The black screen a scene starts under: it waits, then fades away and (by default) removes
// itself. With a negative speed and a target it fades in instead and stops at the target.
#include "engine/core/Behaviour.h"
#include "engine/ui/Canvas.h"

class OnEnterSceneBlackOutManager : public engine::Behaviour {
public:
    engine::Ref<engine::CanvasGroup> blackOutGroup;
    float startAlpha = 1.0f;
    float blackOutSpeed = 1.0f;  // opacity lost per second
    bool destroyAfterFinishing = true;
    float timeToStartDeblakingOut = 0.25f;
    bool shoudBeDeblaking = false;
    bool shoudHaveTargetAlpha = false;
    float targetAlpha = 1.0f;

    void Awake() override;
    void Update() override;
    // Delayed call "StartDeblaking": the fade begins.
    void StartDeblaking();
};
