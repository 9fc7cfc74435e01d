#include "menus/MenusTypes.h"

#include "engine/audio/AudioTypes.h"
#include "engine/reflect/Registration.h"
#include "engine/ui/UITypes.h"
#include "menus/DataToSave.h"
#include "menus/OptionsMenuManager.h"
#include "menus/PlayerData.h"
#include "menus/SaveSystem.h"
#include "player/PlayerTypes.h"

using namespace engine;

namespace {
// The section title the scene editor shows above a member.
MemberOptions Header(const char* title) { return {.marks = {std::string("Header=") + title}}; }
}  // namespace

void RegisterMenusTypes() {
    RegisterAudioTypes();
    RegisterUITypes();
    RegisterPlayerTypes();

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

    auto record = Reflect::Class<PlayerData>("PlayerData");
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

    Reflect::Class<SaveSystem>("SaveSystem").StaticProperty("path", [] { return SaveSystem::path(); });
}
