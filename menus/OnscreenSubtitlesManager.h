#pragma once
// The subtitle panel and the in-world text marker.
//
// OnscreenSubtitlesManager fades the panel's group: up while a line is shown, down to nothing
// otherwise, at `alphaIncreaseSpeed` per second of game time (so it holds still while paused).
// The panel shows the captions of meaningful sounds (menus/Captions.h) while the player has them
// on: each for a few seconds, translated into the language in use. Sounds that start together
// (the last wire, the box unlocking and the hatch opening) each keep a line of their own.
//
// LocalizeInWordText marks a text label standing in the world; its text stays as authored
// (scene texts are translated by their TranslateMark).
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

class OnscreenSubtitlesManager : public engine::Behaviour {
public:
    engine::Ref<engine::RichText> tmpText;
    // The panel's group; the one on the same object when not set.
    engine::Ref<engine::CanvasGroup> subtitlesFadeGroup;
    bool isShowingText = false;
    float alphaIncreaseSpeed = 0.75f;

    // The hook for showing subtitle line `line`; lines are not shown in this build.
    void AsingTextToSubtitles(int line);
    void StopShowingText();
    // Shows `text` as it is for captions::SecondsShown, on a line below those still up (a text
    // already up moves down and starts its time again).
    void ShowCaption(const std::string& text);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct Line {
        std::string text;
        float hideAt;
    };
    void ShowLines();
    int listener_ = 0;
    std::vector<Line> lines_;
};

class LocalizeInWordText : public engine::Behaviour {
public:
    engine::Ref<engine::RichText> text;

    // Texts keep what the scene gives them.
    void UpdateText(const std::string& value);

    void Awake() override;
};
