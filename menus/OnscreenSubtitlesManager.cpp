/*
 * While the panel is enabled, a listener on AudioSource turns each starting clip that has a
 * caption into translated text and adds it to a short list of timed lines. Update drops the lines
 * whose time is up, rewrites the text and moves the group's alpha towards 1 or 0, as isShowingText
 * says.
 */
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

void OnscreenSubtitlesManager::StopShowingText() {
    isShowingText = false;
    lines_.clear();
}

void OnscreenSubtitlesManager::OnEnable() {
    // Held as a Ref, so a sound that starts once the panel is gone does nothing.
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
    // Dropping the same text before the size check keeps a repeated caption from pushing another
    // line out.
    std::erase_if(lines_, [&](const Line& line) { return line.text == text; });
    lines_.push_back({text, Time::TimeSinceStart() + captions::SecondsShown});
    // New lines go to the back, so the front is the oldest; one erase is enough, as a call adds
    // one line.
    if (lines_.size() > static_cast<std::size_t>(captions::LinesShown)) lines_.erase(lines_.begin());
    isShowingText = true;
    ShowLines();
}

// The panel keeps its last text while it fades out.
void OnscreenSubtitlesManager::ShowLines() {
    if (!tmpText || lines_.empty()) return;
    std::string text;
    for (const Line& line : lines_) text += (text.empty() ? "" : "\n") + line.text;
    tmpText->SetText(text);
}

void OnscreenSubtitlesManager::Update() {
    const float now = Time::TimeSinceStart();
    if (std::erase_if(lines_, [now](const Line& line) { return now >= line.hideAt; }) > 0) {
        if (lines_.empty())
            StopShowingText();
        else
            ShowLines();
    }
    if (!subtitlesFadeGroup) return;
    // At 0.75 per second a full fade takes about 1.33 seconds.
    float step = alphaIncreaseSpeed * Time::DeltaTime();
    CanvasGroup& group = *subtitlesFadeGroup;
    if (isShowingText)
        group.alpha = std::min(1.0f, group.alpha + step);
    else if (group.alpha > 0.0f)
        group.alpha = std::max(0.0f, group.alpha - step);
}

void LocalizeInWordText::Awake() { text = GetComponent<RichText>(); }

void LocalizeInWordText::UpdateText(const std::string&) {}
