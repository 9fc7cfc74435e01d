/*
 * Moves the panel's opacity by a time-based step each frame and stops exactly at 1 or 0. Awake
 * settles which group is driven; without one, Update does nothing.
 */
#include "menus/OnscreenSubtitlesManager.h"

#include <algorithm>

#include "engine/core/Time.h"

using namespace engine;

void OnscreenSubtitlesManager::Awake() {
    // A group set in the scene wins over the one on this object.
    if (!subtitlesFadeGroup) subtitlesFadeGroup = GetComponent<CanvasGroup>();
}

void OnscreenSubtitlesManager::AsingTextToSubtitles(int) {}

void OnscreenSubtitlesManager::StopShowingText() { isShowingText = false; }

void OnscreenSubtitlesManager::Update() {
    if (!subtitlesFadeGroup) return;
    float step = alphaIncreaseSpeed * Time::DeltaTime();
    CanvasGroup& group = *subtitlesFadeGroup;
    // Once the panel is fully clear, the second test leaves the group untouched.
    if (isShowingText)
        group.alpha = std::min(1.0f, group.alpha + step);
    else if (group.alpha > 0.0f)
        group.alpha = std::max(0.0f, group.alpha - step);
}

void LocalizeInWordText::Awake() { text = GetComponent<RichText>(); }

void LocalizeInWordText::UpdateText(const std::string&) {}
