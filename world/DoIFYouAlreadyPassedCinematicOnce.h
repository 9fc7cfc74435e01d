#pragma once
// Skipping the introduction: holding Space (or, on a touch screen, a finger anywhere on it) for
// the hold time shows the skip object. The hold is 4 s until the introduction has been watched
// once (the save's passedCinematicOnce), 1 s after.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/data/EventList.h"

class DoIFYouAlreadyPassedCinematicOnce : public engine::Behaviour {
public:
    bool passedCinematicOnce = false;  // copied from the save before the first frame
    engine::EventList doOnStartIfPassedCinematicOnce;
    float timeToPressSpaceToSkipIfCinematicWasPassed = 1.0f;
    float timeToPressSpaceToSkipIfCinematicWasNOTPassed = 4.0f;
    float timeToPressSpaceToSkip = 0.0f;  // the hold time in force
    engine::Ref<engine::GameObject> objectToTurnOnIfSkipedCinematic;

    void Start() override;
    void Update() override;
    // Delayed call "SkipIntroScene": shows the skip object.
    void SkipIntroScene();

private:
    bool holding_ = false;
};
