#pragma once
// The player's brightness: one number from 0 (darkest) to 1 (brightest), 0.5 by default, kept in
// the preference store under its own key beside the save (never in the save record), and shown
// as the display gamma of engine::Screen (0.5 is gamma 1; each step of 0.5 halves or doubles it).
//
// BrightnessCalibration is the screen shown at the first start, before the main menu: a mark
// that is just visible at the right brightness and a slider to find it. Done stores the value
// and opens the main menu; once a value is stored the screen stays closed.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"

namespace brightness {

inline constexpr const char* PrefsKey = "murel.brightness";
inline constexpr float Default = 0.5f;

// Was a brightness ever chosen?
bool Stored();
// The stored value, or the default when none is stored or it cannot be used (not a number).
float Load();
// Stores (clamped to 0..1) and applies it.
void Store(float value);
// The display gamma for a value.
float GammaFor(float value);
// Makes `value` the screen's display gamma.
void Apply(float value);

}  // namespace brightness

class BrightnessCalibration : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> mainPage;
    engine::Ref<engine::Slider> slider;
    engine::Ref<engine::GameObject> firstSelected;

    // Stores the slider's value, closes the screen and opens the main page.
    void Done();

    void Awake() override;
};
