#include "menus/OnscreenSubtitlesManager.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/core/Time.h"
#include "menus/Captions.h"
#include "translation/TranslatorManager.h"

using namespace engine;

void OnscreenSubtitlesManager::Awake() {
    if (!subtitlesFadeGroup) subtitlesFadeGroup = GetComponent<CanvasGroup>();
}

void OnscreenSubtitlesManager::AsingTextToSubtitles(int) {}

void OnscreenSubtitlesManager::StopShowingText() { isShowingText = false; }

void OnscreenSubtitlesManager::OnEnable() {
    Ref<OnscreenSubtitlesManager> self(this);
    listener_ = AudioSource::AddStartListener([self](AudioSource&, AudioClip& clip) {
        OnscreenSubtitlesManager* panel = self.Get();
        if (!panel || !captions::Enabled()) return;
        const std::string caption = captions::For(clip.Name());
        if (!caption.empty()) panel->ShowCaption(ZoZaraderezu::TranslatorManager::GetString(caption));
    });
}

void OnscreenSubtitlesManager::OnDisable() {
    AudioSource::RemoveStartListener(listener_);
    listener_ = 0;
}

void OnscreenSubtitlesManager::ShowCaption(const std::string& text) {
    if (tmpText) tmpText->SetText(text);
    isShowingText = true;
    hideAt_ = Time::TimeSinceStart() + captions::SecondsShown;
}

void OnscreenSubtitlesManager::Update() {
    if (isShowingText && Time::TimeSinceStart() >= hideAt_) StopShowingText();
    if (!subtitlesFadeGroup) return;
    float step = alphaIncreaseSpeed * Time::DeltaTime();
    CanvasGroup& group = *subtitlesFadeGroup;
    if (isShowingText)
        group.alpha = std::min(1.0f, group.alpha + step);
    else if (group.alpha > 0.0f)
        group.alpha = std::max(0.0f, group.alpha - step);
}

void LocalizeInWordText::Awake() { text = GetComponent<RichText>(); }

void LocalizeInWordText::UpdateText(const std::string&) {}
