#pragma once
// OptionsMenuManager: the component behind the options screen. Turns the screen's controls into
// settings on the scene's DataToSave (which saves at every change) and applies them to the
// engine: mixer volumes in decibels, look sensitivity and inversion, vertical sync, occlusion
// culling, quality level, and the chosen language index (stored only).
//
// The controls' change events are bound to the operations in Awake (the volume sliders to the
// argument-less OnChange*Slider, the other controls pass their new value or index). Showing a
// value in a control raises its change event, which runs the same operation again with the same
// value: that second run changes nothing but saves once more.
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/PerWorldRef.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Selectable.h"
#include "menus/DataToSave.h"

class OptionsMenuManager : public engine::Behaviour {
public:
    engine::Ref<engine::AudioMixer> masterMixer;
    engine::Ref<engine::Slider> musicSlider;
    engine::Ref<engine::Slider> SFXSlider;
    engine::Ref<engine::Slider> ambianceSlider;
    engine::Ref<engine::Slider> masterSlider;
    // Applied to the master slider's value before its conversion to decibels.
    float masterVolumeMultiplier = 1.25f;
    engine::Ref<engine::Toggle> invertMouseXAxisToggle;
    engine::Ref<engine::Toggle> invertMouseYAxisToggle;
    engine::Ref<engine::Slider> sensitivitySlider;
    // Receives keyboard and pad focus when the screen opens, and whenever focus is lost.
    engine::Ref<engine::GameObject> firstSelectedButtonOnStart;
    std::vector<engine::Ref<engine::GameObject>> allOptionsBrackgrounds;
    engine::Ref<engine::Toggle> vsyncToggle;
    engine::Ref<engine::Toggle> occlusionCullingToggle;
    engine::Ref<engine::DropdownBase> qualityDropdown;
    engine::Ref<engine::DropdownBase> languageDropdown;
    // The brightness (menus/Brightness.h): stored under its own key, not in the save.
    engine::Ref<engine::Slider> brightnessSlider;
    // Sprint and crouch toggled by a tap instead of held (player/HoldOrToggle.h), kept beside
    // the save under their own keys.
    engine::Ref<engine::Toggle> tapToSprintAndCrouchToggle;
    // Captions of meaningful sounds (menus/Captions.h), kept beside the save under their own key.
    engine::Ref<engine::Toggle> captionsToggle;
    // Shown when the language changes during the story: the next scene shows it.
    engine::Ref<engine::GameObject> languageNote;

    // The first active options menu of the loaded scenes, kept once found.
    static OptionsMenuManager* Instance();

    void ToggleVsync(bool value);
    void ToggleOcclusionCulling(bool value);
    // Resolution and full screen are stored by the holder but never applied.
    void SetResolution(int index);
    void ToggleFullScreen(bool value);
    // Indices outside the engine's quality levels are ignored: nothing is stored or saved.
    void SetQualityLevel(int index);
    void OnChangeSensitivity(float value);
    void ToggleInvertMouseXAxis(bool value);
    void ToggleInvertMouseYAxis(bool value);
    // Stores whether sprint and crouch toggle (true) or are held.
    void SetTapToSprintAndCrouch(bool value);
    // Stores whether captions are shown.
    void SetCaptions(bool value);
    // Stores and applies the brightness, 0..1.
    void SetBrightness(float value);
    // Stores the language index and shows that language: at once in the main menu (made again
    // with the options open), from the next scene on during the story.
    void ChangeLanguageFromDropdown(int index);
    // Each reads its slider, sets the mixer parameter in decibels (20 log10 v), stores and saves.
    void OnChangeMusicSlider();
    void OnChangeSFXSlider();
    void OnChangeAmbianceSlider();
    void OnChangeMasterSlider();
    void ChangedVolume();
    void TurnOffAllOptionsBackgrounds();

    // Shows the saved volumes (inverse mapping) and sensitivity in the sliders.
    void SetSlidersValuesToSavedData();
    // Selects the saved language unless none was ever chosen.
    void InicializeLanguageDropdown();

    // Decibels for a linear slider value, and back (0 maps to minus infinity and back to 0).
    static float LinearToDecibels(float value);
    static float DecibelsToLinear(float decibels);

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    // Set while the main menu is made again for a new language: its options page opens.
    static bool reopenOptionsAfterLoad_;
    void BindControls();
    void SetVolume(const char* parameter, float decibels, float DataToSave::*member);

    static inline engine::PerWorldRef<OptionsMenuManager> instance_;
};
