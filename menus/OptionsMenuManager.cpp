/*
 * The controls are wired in Awake to handlers that apply a new value, write it to DataToSave and
 * save it, while captions, brightness and the tap setting go to their own stores. Start runs the
 * other way and loads stored values into the controls; because the listeners are already bound, a
 * plain SetValue there goes through the handlers as well, and the WithoutNotify calls do not.
 * Update looks after the keyboard focus. A language change in the main menu loads the scene again,
 * with a static flag carrying the request to reopen the options page.
 */
#include "menus/OptionsMenuManager.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/view/Camera.h"
#include "engine/view/QualitySettings.h"
#include "menus/Brightness.h"
#include "menus/Captions.h"
#include "menus/Language.h"
#include "player/HoldOrToggle.h"
#include "player/PlayerStatsManager.h"

using namespace engine;

bool OptionsMenuManager::reopenOptionsAfterLoad_ = false;

OptionsMenuManager* OptionsMenuManager::Instance() {
    if (!instance_) instance_ = World::Current().FindObjectOfType<OptionsMenuManager>();
    return instance_.Get();
}

// A level of 1 gives 0 dB, 0.5 about -6.02 dB and 0.1 gives -20 dB.
float OptionsMenuManager::LinearToDecibels(float value) { return 20.0f * std::log10(value); }
float OptionsMenuManager::DecibelsToLinear(float decibels) { return std::pow(10.0f, decibels / 20.0f); }

void OptionsMenuManager::Awake() { BindControls(); }

void OptionsMenuManager::BindControls() {
    // The menu may be destroyed before its controls: each listener checks that it still lives.
    Ref<OptionsMenuManager> self(this);
    // Wraps a handler that takes the control's new value. The Ref and the member pointer are
    // copied into the listener, so it needs none of this function's locals after the return.
    auto call = [self](auto fn) {
        return [self, fn](auto... args) {
            if (OptionsMenuManager* m = self.Get()) (m->*fn)(args...);
        };
    };
    // The volume handlers read their slider themselves, so the float from the event is dropped.
    auto volume = [self](void (OptionsMenuManager::*fn)()) {
        return [self, fn](float) {
            if (OptionsMenuManager* m = self.Get()) (m->*fn)();
        };
    };
    if (musicSlider) musicSlider->onValueChanged.AddListener(volume(&OptionsMenuManager::OnChangeMusicSlider));
    if (SFXSlider) SFXSlider->onValueChanged.AddListener(volume(&OptionsMenuManager::OnChangeSFXSlider));
    if (ambianceSlider) ambianceSlider->onValueChanged.AddListener(volume(&OptionsMenuManager::OnChangeAmbianceSlider));
    if (masterSlider) masterSlider->onValueChanged.AddListener(volume(&OptionsMenuManager::OnChangeMasterSlider));
    if (sensitivitySlider)
        sensitivitySlider->onValueChanged.AddListener(call(&OptionsMenuManager::OnChangeSensitivity));
    if (invertMouseXAxisToggle)
        invertMouseXAxisToggle->onValueChanged.AddListener(call(&OptionsMenuManager::ToggleInvertMouseXAxis));
    if (invertMouseYAxisToggle)
        invertMouseYAxisToggle->onValueChanged.AddListener(call(&OptionsMenuManager::ToggleInvertMouseYAxis));
    if (vsyncToggle) vsyncToggle->onValueChanged.AddListener(call(&OptionsMenuManager::ToggleVsync));
    if (occlusionCullingToggle)
        occlusionCullingToggle->onValueChanged.AddListener(call(&OptionsMenuManager::ToggleOcclusionCulling));
    if (qualityDropdown) qualityDropdown->onValueChanged.AddListener(call(&OptionsMenuManager::SetQualityLevel));
    if (languageDropdown)
        languageDropdown->onValueChanged.AddListener(call(&OptionsMenuManager::ChangeLanguageFromDropdown));
    if (brightnessSlider) brightnessSlider->onValueChanged.AddListener(call(&OptionsMenuManager::SetBrightness));
    if (captionsToggle) captionsToggle->onValueChanged.AddListener(call(&OptionsMenuManager::SetCaptions));
    if (tapToSprintAndCrouchToggle)
        tapToSprintAndCrouchToggle->onValueChanged.AddListener(call(&OptionsMenuManager::SetTapToSprintAndCrouch));
}

void OptionsMenuManager::SetCaptions(bool value) { captions::Store(value); }

void OptionsMenuManager::SetTapToSprintAndCrouch(bool value) {
    // One toggle writes both keys with the same value, which is why Start can read the sprint key
    // alone to show it.
    hold_or_toggle::Store(hold_or_toggle::SprintKey, value);
    hold_or_toggle::Store(hold_or_toggle::CrouchKey, value);
}

void OptionsMenuManager::SetBrightness(float value) { brightness::Store(value); }

void OptionsMenuManager::OnEnable() {
    if (EventSystem* events = EventSystem::current()) events->SetSelectedGameObject(firstSelectedButtonOnStart.Get());
}

void OptionsMenuManager::Start() {
    // The flag is static because it has to pass from the old menu to the one made by the reload.
    // It is cleared at once, so a later start does not open the options again.
    if (reopenOptionsAfterLoad_) {
        reopenOptionsAfterLoad_ = false;
        // The pages are children of the menu's canvas, the options page switched off.
        Transform* canvas = transform()->Root();
        Transform* mainPage = canvas->Find("Main Page");
        Transform* optionsPage = canvas->Find("Options Page");
        if (mainPage && optionsPage) {
            mainPage->gameObject()->SetActive(false);
            optionsPage->gameObject()->SetActive(true);
        }
    }
    // The brightness lives beside the save: shown without storing it again.
    const float shown = brightness::Load();
    brightness::Apply(shown);
    if (brightnessSlider) brightnessSlider->SetValueWithoutNotify(shown);
    if (captionsToggle) captionsToggle->SetIsOnWithoutNotify(captions::Enabled());
    if (tapToSprintAndCrouchToggle)
        tapToSprintAndCrouchToggle->SetIsOnWithoutNotify(hold_or_toggle::Toggled(hold_or_toggle::SprintKey));
    SetSlidersValuesToSavedData();
    InicializeLanguageDropdown();
}

void OptionsMenuManager::Update() {
    EventSystem* events = EventSystem::current();
    // A page switch hides the button that was pressed and leaves the focus on it, where Enter and
    // the arrows reach nothing: the focus moves to the first control shown, the menu's first one
    // or, on the options page, the master volume (the pause menu's first control is its Resume).
    GameObject* selected = events ? events->currentSelectedGameObject() : nullptr;
    if (!events || (selected && selected->activeInHierarchy())) return;
    // The order decides: the master slider gets the focus only when the first button is unset or
    // hidden. If neither is shown, the next frame tries again.
    for (GameObject* first : {firstSelectedButtonOnStart.Get(), masterSlider ? masterSlider->gameObject() : nullptr})
        if (first && first->activeInHierarchy()) {
            events->SetSelectedGameObject(first);
            return;
        }
}

void OptionsMenuManager::SetSlidersValuesToSavedData() {
    DataToSave* data = DataToSave::Instance();
    if (!data) return;
    // The saved decibels already contain the multiplier, so it is divided out: with 1.25, 0 dB
    // becomes 1 and then 0.8 on the slider. Without the division the slider would go to 1, and its
    // change event would save about +1.94 dB instead.
    if (masterSlider) masterSlider->SetValue(DecibelsToLinear(data->masterVolume) / masterVolumeMultiplier);
    if (musicSlider) musicSlider->SetValue(DecibelsToLinear(data->musicVolume));
    if (SFXSlider) SFXSlider->SetValue(DecibelsToLinear(data->sfxVolume));
    if (ambianceSlider) ambianceSlider->SetValue(DecibelsToLinear(data->ambianceVolume));
    // Read after the volumes: each of their change events saves, which leaves sensitivity as is.
    if (sensitivitySlider) sensitivitySlider->SetValue(data->sensitivity);
}

void OptionsMenuManager::InicializeLanguageDropdown() {
    DataToSave* data = DataToSave::Instance();
    if (!languageDropdown) return;
    if (data && data->playerChosenLanguage != -1) {
        // SetValue raises the change event, so ChangeLanguageFromDropdown may run from here; it
        // does no more than save when the index is already the current language.
        languageDropdown->SetValue(data->playerChosenLanguage);
        return;
    }
    // Never chosen: the list shows the language in use (the locale's) and the save keeps -1.
    if (languageDropdown->options().size() > static_cast<std::size_t>(language::Current()))
        languageDropdown->SetValueWithoutNotify(language::Current());
}

void OptionsMenuManager::ToggleVsync(bool value) {
    // Frame pacing is left to the platform: the front end applies the sync count to the window.
    QualitySettings::SetVSyncCount(value ? 1 : 0);
    // The sync count is applied even when there is no holder to store it in.
    if (DataToSave* data = DataToSave::Instance()) {
        data->vsync = value;
        data->SaveData();
    }
    if (vsyncToggle) vsyncToggle->SetIsOn(value);
}

void OptionsMenuManager::ToggleOcclusionCulling(bool value) {
    if (Camera* camera = Camera::main()) camera->useOcclusionCulling = value;
    if (DataToSave* data = DataToSave::Instance()) {
        data->occlusionCulling = value;
        data->SaveData();
    }
    if (occlusionCullingToggle) occlusionCullingToggle->SetIsOn(value);
}

void OptionsMenuManager::SetResolution(int) {}
void OptionsMenuManager::ToggleFullScreen(bool) {}

void OptionsMenuManager::SetQualityLevel(int index) {
    // Tested before anything else, so a bad index reaches neither the engine nor the save; with
    // three levels, 0 to 2 pass.
    if (index < 0 || index >= static_cast<int>(QualitySettings::names().size())) return;
    QualitySettings::SetQualityLevel(index);
    if (DataToSave* data = DataToSave::Instance()) {
        data->qualityIndex = index;
        data->SaveData();
    }
    if (qualityDropdown) qualityDropdown->SetValue(index);
}

// The finite test has to come before the clamp: comparisons with NaN are false, so std::clamp
// would hand NaN back, and it would be saved and passed to the player.
void OptionsMenuManager::OnChangeSensitivity(float value) {
    // A value from a save may be anything: only a number within the slider's range is applied.
    if (!std::isfinite(value)) {
        Debug::LogWarning(fmt::format("The look sensitivity {} is not a number; it is left as it is.", value));
        return;
    }
    if (sensitivitySlider) {
        // The ends are sorted because std::clamp is undefined when the low bound is above the high
        // one, as with a slider whose minimum exceeds its maximum. In a range of 0.1 to 2, a value
        // of 5 becomes 2.
        float lo = std::min(sensitivitySlider->minValue(), sensitivitySlider->maxValue());
        float hi = std::max(sensitivitySlider->minValue(), sensitivitySlider->maxValue());
        value = std::clamp(value, lo, hi);
    }
    if (DataToSave* data = DataToSave::Instance()) {
        data->sensitivity = value;
        data->SaveData();
    }
    if (sensitivitySlider) sensitivitySlider->SetValue(value);
    if (PlayerStatsManager* stats = PlayerStatsManager::Instance()) stats->sensitivity = value;
}

void OptionsMenuManager::ToggleInvertMouseXAxis(bool value) {
    if (DataToSave* data = DataToSave::Instance()) {
        data->invertMouseXAxis = value;
        data->SaveData();
    }
    if (invertMouseXAxisToggle) invertMouseXAxisToggle->SetIsOn(value);
    // The player's stats hold their own copy of the flag, so it is updated beside the save when an
    // instance exists.
    if (PlayerStatsManager* stats = PlayerStatsManager::Instance()) stats->invertMouseXAxis = value;
}

void OptionsMenuManager::ToggleInvertMouseYAxis(bool value) {
    if (DataToSave* data = DataToSave::Instance()) {
        data->invertMouseYAxis = value;
        data->SaveData();
    }
    if (invertMouseYAxisToggle) invertMouseYAxisToggle->SetIsOn(value);
    if (PlayerStatsManager* stats = PlayerStatsManager::Instance()) stats->invertMouseYAxis = value;
}

void OptionsMenuManager::ChangeLanguageFromDropdown(int index) {
    // The index is stored before the early return below, so picking the language already in use
    // still counts as a choice and replaces the -1 that means never chosen.
    if (DataToSave* data = DataToSave::Instance()) {
        data->playerChosenLanguage = index;
        data->SaveData();
    }
    // This return also keeps the reload from repeating: the new menu's Start sends the saved index
    // through here again, and once that is the current language nothing more is loaded.
    if (!language::Known(index) || index == language::Current()) return;
    language::Apply(index);
    // The texts shown were translated when their objects were made: the main menu is made again
    // with the options open; in the story the next scene shows the new language, and a note says so.
    Transform* canvas = transform()->Root();
    Scene* scene = gameObject()->scene();
    // Finding both pages is what marks the main menu. A scene with a negative build index is not
    // loaded again and gets the note, if one is set.
    if (scene && scene->BuildIndex() >= 0 && canvas->Find("Main Page") && canvas->Find("Options Page")) {
        reopenOptionsAfterLoad_ = true;
        World::Current().LoadScene(scene->BuildIndex());
    } else if (languageNote) {
        languageNote->SetActive(true);
    }
}

// Shared path of the four volumes: the mixer and the holder's field picked by `member` receive the
// same decibel value, then the record is saved. A music slider at 0.5 puts about -6.02 dB in both.
void OptionsMenuManager::SetVolume(const char* parameter, float decibels, float DataToSave::*member) {
    if (masterMixer) masterMixer->SetFloat(parameter, decibels);
    if (DataToSave* data = DataToSave::Instance()) data->*member = decibels;
    ChangedVolume();
}

void OptionsMenuManager::OnChangeMusicSlider() {
    if (musicSlider) SetVolume("MusicVolume", LinearToDecibels(musicSlider->value()), &DataToSave::musicVolume);
}
void OptionsMenuManager::OnChangeSFXSlider() {
    if (SFXSlider) SetVolume("SFXVolume", LinearToDecibels(SFXSlider->value()), &DataToSave::sfxVolume);
}
void OptionsMenuManager::OnChangeAmbianceSlider() {
    if (ambianceSlider)
        SetVolume("AmbianceVolume", LinearToDecibels(ambianceSlider->value()), &DataToSave::ambianceVolume);
}
void OptionsMenuManager::OnChangeMasterSlider() {
    // The multiplier lets the slider go above unity gain: with 1.25, a position of 0.8 gives 0 dB
    // and 1 gives about +1.94 dB.
    if (masterSlider)
        SetVolume("MasterVolume", LinearToDecibels(masterSlider->value() * masterVolumeMultiplier),
                  &DataToSave::masterVolume);
}

void OptionsMenuManager::ChangedVolume() {
    if (DataToSave* data = DataToSave::Instance()) data->SaveData();
}

void OptionsMenuManager::TurnOffAllOptionsBackgrounds() {
    // Entries that hold no object are skipped.
    for (auto& background : allOptionsBrackgrounds)
        if (background) background->SetActive(false);
}
