/*
 * Counts the screws down and runs the completion once the count reaches zero. Awake takes the
 * count from the holder, TakeOutScrew lowers it and plays a sound, and a later Update calls
 * FinishedTakingOutAllScrews, whose flag stops further calls from there.
 */
#include "world/ScrewsToRemoveManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "world/WorldSounds.h"

using namespace engine;

void ScrewsToRemoveManager::Awake() {
    if (!screwHolder) {
        // Without screws to count the panel only opens through FinishedTakingOutAllScrews.
        Debug::LogWarning(fmt::format("ScrewsToRemoveManager on '{}' has no screw holder", gameObject()->Name()));
        return;
    }
    // Taken once, so screws destroyed or detached later do not change it. A holder with no
    // children gives 0, and the first Update completes at once.
    ammountOfScrewsToTakeOut = screwHolder->ChildCount();
}

void ScrewsToRemoveManager::Update() {
    if (ammountOfScrewsToTakeOut <= 0 && !hasTrigeredEvent) FinishedTakingOutAllScrews();
}

void ScrewsToRemoveManager::TakeOutScrew() {
    --ammountOfScrewsToTakeOut;
    PlayWorldOneShot({.templateSource = removeScrewSource.Get(),
                      .clips = &removeScrewClips,
                      .defaultPitch = removeScrewDeffautPitch,
                      .pitchShift = removeScrewPitchShift,
                      .position = soundPositionParent.Get(),
                      .attachAtZero = changeParentToSoundPositionAndZeroLocal});
}

void ScrewsToRemoveManager::FinishedTakingOutAllScrews() {
    onFinishedTakingOutAllScrews.Invoke();
    // Set here and not in Update, so a direct call also keeps Update from running the completion
    // again.
    hasTrigeredEvent = true;
    if (Animation* anim = animToPlayOnFinishedTakingOutAllScrews.Get()) {
        if (unparentOnFinishedTakingOutAllScrews) anim->transform()->SetParent(nullptr, true);
        anim->Play();
    }
    PlayWorldOneShot({.templateSource = removeLockSource.Get(),
                      .clips = &removeLockClips,
                      .defaultPitch = removeLockDeffautPitch,
                      .pitchShift = removeLockPitchShift,
                      .position = soundPositionParent.Get(),
                      .attachAtZero = changeParentToSoundPositionAndZeroLocal});
}
