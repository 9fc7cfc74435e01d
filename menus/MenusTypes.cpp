/*
 * Registers the menus' classes with the reflection system, so that scene data can name them, fill
 * their fields and call their operations from event lists. RegisterMenusTypes is the entry point:
 * it first registers the audio, interface, player and utility types that the menus build on, then
 * connects the death screen to the pause menu, and then describes the save data, the options page
 * and the remaining screens. Each description ties a string to a C++ member. The string is what
 * the outside refers to, so it has to stay as it is even when the member is renamed, odd spellings
 * included.
 */
#include "menus/MenusTypes.h"

#include "engine/audio/AudioTypes.h"
#include "engine/reflect/Registration.h"
#include "engine/ui/UITypes.h"
#include "menus/DataToSave.h"
#include "menus/HudLayout.h"
#include "menus/MainMenuManager.h"
#include "menus/MenuButtonsSoundsManager.h"
#include "menus/AimDot.h"
#include "menus/Brightness.h"
#include "menus/MenuIcons.h"
#include "menus/MenuKeySwitches.h"
#include "menus/MenuWidgetVisuals.h"
#include "menus/OnscreenSubtitlesManager.h"
#include "menus/PauseMenuManager.h"
#include "menus/TrophyAchivementsManager.h"
#include "menus/OptionsMenuManager.h"
#include "menus/PlayerData.h"
#include "menus/SaveSystem.h"
#include "player/PlayerTypes.h"
#include "utilities/UtilitiesTypes.h"

using namespace engine;

namespace {
// The section title the scene editor shows above a member.
MemberOptions Header(const char* title) { return {.marks = {std::string("Header=") + title}}; }

// The menus, the in-game overlay, their widgets and sounds, subtitles and trophies. The public
// operations are what the scenes' event lists call.
void RegisterMenuScreens() {
    // PressPlayButton only sets the flag and blocks the controls; the fade runs in Update, which
    // calls GoToNextScene at its end. An event list that calls GoToNextScene itself skips the
    // fade. At the default speed of 3.5 the screen is black after about 0.29 seconds. The private
    // requestedNextScene_ is left out, as it is only a guard for the running fade.
    Reflect::Class<MainMenuManager>("MainMenuManager")
        .Base<Behaviour>()
        .Field("allMenusCanvasGroup", &MainMenuManager::allMenusCanvasGroup)
        .Field("blackOutToNextSceneCanvasGroup", &MainMenuManager::blackOutToNextSceneCanvasGroup)
        .Field("blackOutSpeed", &MainMenuManager::blackOutSpeed)
        .Field("allAudioSourcesToDampDownWithBackout", &MainMenuManager::allAudioSourcesToDampDownWithBackout)
        .Field("firstSelectedButtonOnStart", &MainMenuManager::firstSelectedButtonOnStart)
        .Field("pressedPlayButton", &MainMenuManager::pressedPlayButton)
        .Method("PressPlayButton", &MainMenuManager::PressPlayButton)
        .Method("QuitGameButton", &MainMenuManager::QuitGameButton)
        .Method("GoToNextScene", &MainMenuManager::GoToNextScene);
    // Instance is registered as a function that looks the menu up and wraps the pointer in a Ref.
    // The class is also a LevelExit, which is how the finder in RegisterMenusTypes can return it,
    // but Behaviour is the one base named here.
    Reflect::Class<PauseMenuManager>("PauseMenuManager")
        .Base<Behaviour>()
        .Field("pauseMenuHolder", &PauseMenuManager::pauseMenuHolder)
        .Field("pauseMenuMain", &PauseMenuManager::pauseMenuMain)
        .Field("optionsMenu", &PauseMenuManager::optionsMenu)
        .Field("isActive", &PauseMenuManager::isActive)
        .Field("mainMenuSceneIndex", &PauseMenuManager::mainMenuSceneIndex)
        .StaticProperty("Instance", [] { return Ref<PauseMenuManager>(PauseMenuManager::Instance()); })
        .Method("ActivatePauseMenu", &PauseMenuManager::ActivatePauseMenu)
        .Method("TurnOffPauseMenu", &PauseMenuManager::TurnOffPauseMenu)
        .Method("ShowCursorCursor", &PauseMenuManager::ShowCursorCursor)
        .Method("LockAndHideCursor", &PauseMenuManager::LockAndHideCursor)
        .Method("ResetLevel", &PauseMenuManager::ResetLevel)
        .Method("BackToMainMenu", &PauseMenuManager::BackToMainMenu);
    // The group to hide is what a scene supplies; the key that hides it is fixed in code and is no
    // field.
    Reflect::Class<HideMenuManager>("HideMenuManager")
        .Base<Behaviour>()
        .Field("allCanvasGroup", &HideMenuManager::allCanvasGroup);
    // Has no fields because it works on its first child object, so the order of the children in
    // the scene decides what is switched.
    Reflect::Class<IngameHudManager>("IngameHudManager").Base<Behaviour>();
    // The name alone is enough: AfterLoad makes the triangles from it once the scene is read. The
    // private built_ is not registered, as it only records which name they were made for.
    Reflect::Class<MenuIcon>("MenuIcon").Base<VectorGraphic>().Field("icon", &MenuIcon::icon);
    // Both references are needed; with either one empty, the slot leaves the marks as the scene
    // has them.
    Reflect::Class<TrophySlot>("TrophySlot")
        .Base<Behaviour>()
        .Field("trophy", &TrophySlot::trophy)
        .Field("locked", &TrophySlot::locked);
    // Done is the operation an event list can call to leave the page; the other entries are what
    // the scene fills in.
    Reflect::Class<BrightnessCalibration>("BrightnessCalibration")
        .Base<Behaviour>()
        .Field("mainPage", &BrightnessCalibration::mainPage)
        .Field("slider", &BrightnessCalibration::slider)
        .Field("firstSelected", &BrightnessCalibration::firstSelected)
        .Method("Done", &BrightnessCalibration::Done);
    // Fields only: no operation is offered, so event lists cannot drive the dot.
    Reflect::Class<AimDot>("AimDot")
        .Base<Behaviour>()
        .Field("dot", &AimDot::dot)
        .Field("nameLabel", &AimDot::nameLabel)
        .Field("nameShadow", &AimDot::nameShadow)
        .Field("size", &AimDot::size)
        .Field("targetSize", &AimDot::targetSize)
        .Field("idleColor", &AimDot::idleColor)
        .Field("targetColor", &AimDot::targetColor);
    // A marker without settings: putting it on a screen is enough, since enabling and disabling
    // that screen is what enters it in the shared list and removes it.
    Reflect::Class<CoversOverlay>("CoversOverlay").Base<Behaviour>();
    // A screen that carries CoversOverlay need not be listed in `menus`, because Covered asks for
    // both. The component also needs a CanvasGroup on its own object, without which it changes
    // nothing.
    Reflect::Class<HideUnderMenus>("HideUnderMenus").Base<Behaviour>().Field("menus", &HideUnderMenus::menus);
    // Start hides `debugHolder`, so the active state it has in the scene data does not decide
    // whether it shows at first.
    Reflect::Class<DebugCanvasManager>("DebugCanvasManager")
        .Base<Behaviour>()
        .Field("debugHolder", &DebugCanvasManager::debugHolder);

    // The two operations let an event list play a sound on the holder directly. Controls in code
    // go through menu_sounds instead, which stays silent when a scene has no holder.
    Reflect::Class<MenuButtonsSoundsManager>("MenuButtonsSoundsManager")
        .Base<Behaviour>()
        .Field("hoverSound", &MenuButtonsSoundsManager::hoverSound)
        .Field("clickSound", &MenuButtonsSoundsManager::clickSound)
        .StaticProperty("Instance", [] { return Ref<MenuButtonsSoundsManager>(MenuButtonsSoundsManager::Instance()); })
        .Method("PlayButtonHoverSound", &MenuButtonsSoundsManager::PlayButtonHoverSound)
        .Method("PlayButtonClickSound", &MenuButtonsSoundsManager::PlayButtonClickSound);
    // The operations differ in what they accept: none for a button, a bool for a switch and an int
    // for a list, matching the value each control's event passes along. An event list has to pick
    // the one that fits its control.
    Reflect::Class<OnButtonSoundsManager>("OnButtonSoundsManager")
        .Base<UIBehaviour>()
        .Method("PlayButtonClickSound", &OnButtonSoundsManager::PlayButtonClickSound)
        .Method("PlayToggleClickSound", &OnButtonSoundsManager::PlayToggleClickSound)
        .Method("PlayDropdownClickSound", &OnButtonSoundsManager::PlayDropdownClickSound);
    // Marked abstract because it is only the shared part of the button and slider visuals, which
    // get these four fields through it. startButtonSize is listed too, but Start overwrites it
    // with the object's scale, so a value set in a scene has no lasting effect.
    Reflect::Class<HoverGrowth>("HoverGrowth")
        .Base<UIBehaviour>()
        .Abstract()
        .Field("extraSizeOnHover", &HoverGrowth::extraSizeOnHover)
        .Field("sizeIncreaseSpeed", &HoverGrowth::sizeIncreaseSpeed)
        .Field("isHoveringButton", &HoverGrowth::isHoveringButton)
        .Field("startButtonSize", &HoverGrowth::startButtonSize);
    // ButtonVisuals already hooks the click sound into its control's event. Binding one of these
    // operations to the same event in a scene would therefore play the click twice for one press.
    Reflect::Class<ButtonVisuals>("ButtonVisuals")
        .Base<HoverGrowth>()
        .Method("PlayButtonClickSound", &ButtonVisuals::PlayButtonClickSound)
        .Method("PlayToggleClickSound", &ButtonVisuals::PlayToggleClickSound)
        .Method("PlayDropdownClickSound", &ButtonVisuals::PlayDropdownClickSound);
    // Adds nothing of its own, but needs its own entry so that a scene can put the growth on a
    // slider, HoverGrowth itself being abstract.
    Reflect::Class<SliderVisuals>("SliderVisuals").Base<HoverGrowth>();
    // The fade lasts (1 - alphaWhenEnabled) / alphaIncreaseSpeed seconds of game time: starting at
    // 0 with speed 2, half a second. While game time stands still, the panel stays at its starting
    // opacity.
    Reflect::Class<AlphaManagerForMenusOnOff>("AlphaManagerForMenusOnOff")
        .Base<Behaviour>()
        .Field("canvasGroup", &AlphaManagerForMenusOnOff::canvasGroup)
        .Field("alphaWhenEnabled", &AlphaManagerForMenusOnOff::alphaWhenEnabled)
        .Field("alphaIncreaseSpeed", &AlphaManagerForMenusOnOff::alphaIncreaseSpeed);

    // The spellings "trophysToTunOn" and "CalculateTrophys" are the names scenes use, so
    // correcting a string here would cut off the data that refers to it.
    Reflect::Class<TrophyAchivementsManager>("TrophyAchivementsManager")
        .Base<Behaviour>()
        .Field("trophysToTunOn", &TrophyAchivementsManager::trophysToTunOn)
        .Field("recalculateTrophys", &TrophyAchivementsManager::recalculateTrophys)
        .Method("CalculateTrophys", &TrophyAchivementsManager::CalculateTrophys);
    // As above, "AsingTextToSubtitles" is the name event lists must use, spelt exactly so.
    Reflect::Class<OnscreenSubtitlesManager>("OnscreenSubtitlesManager")
        .Base<Behaviour>()
        .Field("tmpText", &OnscreenSubtitlesManager::tmpText)
        .Field("subtitlesFadeGroup", &OnscreenSubtitlesManager::subtitlesFadeGroup)
        .Field("isShowingText", &OnscreenSubtitlesManager::isShowingText)
        .Field("alphaIncreaseSpeed", &OnscreenSubtitlesManager::alphaIncreaseSpeed)
        .Method("AsingTextToSubtitles", &OnscreenSubtitlesManager::AsingTextToSubtitles)
        .Method("StopShowingText", &OnscreenSubtitlesManager::StopShowingText);
    Reflect::Class<LocalizeInWordText>("LocalizeInWordText")
        .Base<Behaviour>()
        .Field("text", &LocalizeInWordText::text)
        .Method("UpdateText", &LocalizeInWordText::UpdateText);

    // Wakes before the on-screen controls, ahead of everything they feed.
    Reflect::Class<OnScreenControlsSwitch>("OnScreenControlsSwitch")
        .Base<Behaviour>()
        .ExecutionOrder(OnScreenControlsSwitch::Order)
        .Field("onScreenControls", &OnScreenControlsSwitch::onScreenControls);
    // Either reference may stay empty in the scene, for a hint that exists for one kind of screen
    // only.
    Reflect::Class<ShowForTouchScreen>("ShowForTouchScreen")
        .Base<Behaviour>()
        .Field("touchScreen", &ShowForTouchScreen::touchScreen)
        .Field("keyboard", &ShowForTouchScreen::keyboard);
    // The margin counts on each side, so the default of 60 by 24 takes 120 units from the safe
    // area's width and 48 from its height.
    Reflect::Class<SafeAreaFitter>("SafeAreaFitter").Base<Behaviour>().Field("margin", &SafeAreaFitter::margin);
    // With the default 1280 by 720, a screen of 1920 by 1080 pixels fits exactly at scale 1.5. On
    // one of 2560 by 1080 the height still limits the scale to 1.5, and the extra width becomes
    // room at the sides.
    Reflect::Class<CanvasScaleWithScreen>("CanvasScaleWithScreen")
        .Base<Behaviour>()
        .Field("referenceResolution", &CanvasScaleWithScreen::referenceResolution);
}
}  // namespace

void RegisterMenusTypes() {
    // These come first because the classes below use their types as bases and in fields, such as
    // VectorGraphic, UIBehaviour and the references to audio sources.
    RegisterAudioTypes();
    RegisterUITypes();
    RegisterPlayerTypes();
    RegisterUtilitiesTypes();
    // The player's death screen leaves the level through the pause menu.
    LevelExit::SetFinder([]() -> LevelExit* { return PauseMenuManager::Instance(); });

    // A section title hangs on the first member of its group, and the members after it follow
    // under that title until the next one. Moving a titled field or inserting one before it
    // therefore changes the grouping in the editor. Besides the values that PlayerData also has,
    // this component holds four members of its own: deletePlayerDataButton, dataLoaded,
    // masterMixer and saveDataButton. An empty masterMixer is filled with the game's mixer when
    // the scene is loaded.
    Reflect::Class<DataToSave>("DataToSave")
        .Base<Behaviour>()
        .Field("vsync", &DataToSave::vsync, Header("PlayerSettings"))
        .Field("occlusionCulling", &DataToSave::occlusionCulling)
        .Field("resolutionIndex", &DataToSave::resolutionIndex)
        .Field("fullscreen", &DataToSave::fullscreen)
        .Field("qualityIndex", &DataToSave::qualityIndex)
        .Field("sensitivity", &DataToSave::sensitivity, Header("PlayerControls"))
        .Field("invertMouseXAxis", &DataToSave::invertMouseXAxis)
        .Field("invertMouseYAxis", &DataToSave::invertMouseYAxis)
        .Field("masterVolume", &DataToSave::masterVolume, Header("PlayerSoundSetting"))
        .Field("musicVolume", &DataToSave::musicVolume)
        .Field("sfxVolume", &DataToSave::sfxVolume)
        .Field("ambianceVolume", &DataToSave::ambianceVolume)
        .Field("playerChosenLanguage", &DataToSave::playerChosenLanguage, Header("Localization"))
        .Field("passedCinematicOnce", &DataToSave::passedCinematicOnce, Header("PlayerProgress"))
        .Field("deletePlayerDataButton", &DataToSave::deletePlayerDataButton)
        .Field("dataLoaded", &DataToSave::dataLoaded, Header("OtherNecessities"))
        .Field("masterMixer", &DataToSave::masterMixer)
        .Field("finishedTheGame", &DataToSave::finishedTheGame, Header("Achivements/Trophys"))
        .Field("firstTry", &DataToSave::firstTry)
        .Field("killRizevi", &DataToSave::killRizevi)
        .Field("scarecrow", &DataToSave::scarecrow)
        .Field("nukedEnding", &DataToSave::nukedEnding)
        .Field("scapeEnding", &DataToSave::scapeEnding)
        .Field("saveDataButton", &DataToSave::saveDataButton)
        .StaticProperty("Instance", [] { return Ref<DataToSave>(DataToSave::Instance()); })
        .Method("LoadData", &DataToSave::LoadData)
        .Method("SaveData", &DataToSave::SaveData)
        .Method("SetVolumesWithCurrentData", &DataToSave::SetVolumesWithCurrentData)
        .Method("InicializePlayerSettings", &DataToSave::InicializePlayerSettings)
        .Method("DeletePlayerData", &DataToSave::DeletePlayerData)
        .Method("PassCinematicAndChangeData", &DataToSave::PassCinematicAndChangeData)
        .Method("HasFinishedTheGame", &DataToSave::HasFinishedTheGame)
        .Method("HasFinishedScapedEnding", &DataToSave::HasFinishedScapedEnding)
        .Method("HasFinishedNukedEnding", &DataToSave::HasFinishedNukedEnding)
        .Method("HasFirstTriedTheGame", &DataToSave::HasFirstTriedTheGame)
        .Method("KilledRizevi", &DataToSave::KilledRizevi)
        .Method("AchivedScarecrow", &DataToSave::AchivedScarecrow);

    using M = OptionsMenuManager;
    // The operations are meant for the page's controls, which call them by these names when a
    // value changes. SetResolution and ToggleFullScreen have no matching control among the fields,
    // so they are reached by name alone. As with the settings holder, an empty masterMixer
    // receives the game's mixer before the first frame.
    Reflect::Class<M>("OptionsMenuManager")
        .Base<Behaviour>()
        .Field("masterMixer", &M::masterMixer)
        .Field("musicSlider", &M::musicSlider)
        .Field("SFXSlider", &M::SFXSlider)
        .Field("ambianceSlider", &M::ambianceSlider)
        .Field("masterSlider", &M::masterSlider)
        .Field("masterVolumeMultiplier", &M::masterVolumeMultiplier)
        .Field("invertMouseXAxisToggle", &M::invertMouseXAxisToggle)
        .Field("invertMouseYAxisToggle", &M::invertMouseYAxisToggle)
        .Field("sensitivitySlider", &M::sensitivitySlider)
        .Field("firstSelectedButtonOnStart", &M::firstSelectedButtonOnStart)
        .Field("allOptionsBrackgrounds", &M::allOptionsBrackgrounds)
        .Field("vsyncToggle", &M::vsyncToggle)
        .Field("occlusionCullingToggle", &M::occlusionCullingToggle)
        .Field("qualityDropdown", &M::qualityDropdown)
        .Field("languageDropdown", &M::languageDropdown, Header("Localization"))
        .Field("brightnessSlider", &M::brightnessSlider)
        .Field("languageNote", &M::languageNote)
        .Field("tapToSprintAndCrouchToggle", &M::tapToSprintAndCrouchToggle)
        .Field("captionsToggle", &M::captionsToggle)
        .Method("SetCaptions", &M::SetCaptions)
        .Method("SetTapToSprintAndCrouch", &M::SetTapToSprintAndCrouch)
        .Method("SetBrightness", &M::SetBrightness)
        .StaticProperty("Instance", [] { return Ref<M>(M::Instance()); })
        .Method("ToggleVsync", &M::ToggleVsync)
        .Method("ToggleOcclusionCulling", &M::ToggleOcclusionCulling)
        .Method("SetResolution", &M::SetResolution)
        .Method("ToggleFullScreen", &M::ToggleFullScreen)
        .Method("SetQualityLevel", &M::SetQualityLevel)
        .Method("OnChangeSensitivity", &M::OnChangeSensitivity)
        .Method("ToggleInvertMouseXAxis", &M::ToggleInvertMouseXAxis)
        .Method("ToggleInvertMouseYAxis", &M::ToggleInvertMouseYAxis)
        .Method("ChangeLanguageFromDropdown", &M::ChangeLanguageFromDropdown)
        .Method("OnChangeMusicSlider", &M::OnChangeMusicSlider)
        .Method("OnChangeSFXSlider", &M::OnChangeSFXSlider)
        .Method("OnChangeAmbianceSlider", &M::OnChangeAmbianceSlider)
        .Method("OnChangeMasterSlider", &M::OnChangeMasterSlider)
        .Method("ChangedVolume", &M::ChangedVolume)
        .Method("TurnOffAllOptionsBackgrounds", &M::TurnOffAllOptionsBackgrounds)
        .Method("SetSlidersValuesToSavedData", &M::SetSlidersValuesToSavedData)
        .Method("InicializeLanguageDropdown", &M::InicializeLanguageDropdown);

    // A plain record, not a component: it names no base and offers no operations.
    auto record = Reflect::Class<PlayerData>("PlayerData");
    // The names match those of DataToSave one for one, leaving out that component's own four
    // members, so a new saved value belongs in both lists. language::ApplyAtStart reads
    // playerChosenLanguage from this record before the first scene, when no DataToSave component
    // has been loaded from one.
    record.Field("vsync", &PlayerData::vsync)
        .Field("occlusionCulling", &PlayerData::occlusionCulling)
        .Field("resolutionIndex", &PlayerData::resolutionIndex)
        .Field("fullscreen", &PlayerData::fullscreen)
        .Field("qualityIndex", &PlayerData::qualityIndex)
        .Field("sensitivity", &PlayerData::sensitivity)
        .Field("invertMouseXAxis", &PlayerData::invertMouseXAxis)
        .Field("invertMouseYAxis", &PlayerData::invertMouseYAxis)
        .Field("masterVolume", &PlayerData::masterVolume)
        .Field("musicVolume", &PlayerData::musicVolume)
        .Field("sfxVolume", &PlayerData::sfxVolume)
        .Field("ambianceVolume", &PlayerData::ambianceVolume)
        .Field("playerChosenLanguage", &PlayerData::playerChosenLanguage)
        .Field("passedCinematicOnce", &PlayerData::passedCinematicOnce)
        .Field("finishedTheGame", &PlayerData::finishedTheGame)
        .Field("firstTry", &PlayerData::firstTry)
        .Field("killRizevi", &PlayerData::killRizevi)
        .Field("scarecrow", &PlayerData::scarecrow)
        .Field("nukedEnding", &PlayerData::nukedEnding)
        .Field("scapeEnding", &PlayerData::scapeEnding);

    // Relies on the registrations at the top of this function, since its classes refer to canvas
    // groups, audio sources and interface bases.
    RegisterMenuScreens();

    // Only the static path is offered, with no fields or operations. It is given as a function
    // that calls SaveSystem::path(), so the class answers for the location itself and no copy is
    // kept here.
    Reflect::Class<SaveSystem>("SaveSystem").StaticProperty("path", [] { return SaveSystem::path(); });
}
