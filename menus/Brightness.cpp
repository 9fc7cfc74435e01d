#include "menus/Brightness.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/EventSystem.h"
#include "engine/view/Screen.h"
#include "menus/OptionsMenuManager.h"

using namespace engine;

namespace brightness {

bool Stored() { return PlayerPrefs::HasKey(PrefsKey); }

float Load() {
    const float v = PlayerPrefs::GetFloat(PrefsKey, Default);
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : Default;
}

void Store(float value) {
    if (!std::isfinite(value)) value = Default;
    value = std::clamp(value, 0.0f, 1.0f);
    PlayerPrefs::SetFloat(PrefsKey, value);
    PlayerPrefs::Save();
    Apply(value);
}

float GammaFor(float value) { return std::exp2((0.5f - std::clamp(value, 0.0f, 1.0f)) * 2.0f); }

void Apply(float value) { Screen::SetDisplayGamma(GammaFor(value)); }

}  // namespace brightness

void BrightnessCalibration::Awake() {
    const float value = brightness::Load();
    brightness::Apply(value);
    if (brightness::Stored()) {
        gameObject()->SetActive(false);
        return;
    }
    if (mainPage) mainPage->SetActive(false);
    if (slider) {
        slider->SetValueWithoutNotify(value);
        // Moving the slider shows the new brightness at once; Done keeps it.
        Ref<BrightnessCalibration> self(this);
        slider->onValueChanged.AddListener([self](float v) {
            if (self) brightness::Apply(v);
        });
    }
    if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(firstSelected.Get());
}

void BrightnessCalibration::Done() {
    const float value = slider ? slider->value() : brightness::Load();
    brightness::Store(value);
    // The options page read the brightness when the scene started, before this screen closed.
    for (OptionsMenuManager* options : gameObject()->world().FindObjectsOfType<OptionsMenuManager>(true))
        if (options->brightnessSlider) options->brightnessSlider->SetValueWithoutNotify(value);
    gameObject()->SetActive(false);
    if (mainPage) mainPage->SetActive(true);
    // The main menu gives the focus to its first button when nothing has it.
    if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(nullptr);
}
