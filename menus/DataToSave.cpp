#include "menus/DataToSave.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "menus/OptionsMenuManager.h"
#include "menus/SaveSystem.h"
#include "storage/FileWebGL.h"

using namespace engine;

void DataToSave::Awake() {
    instance_ = this;
    LoadDataOrLogFailure();
}

void DataToSave::Start() {
    if (!dataLoaded) LoadDataOrLogFailure();
    SetVolumesWithCurrentData();
    InicializePlayerSettings();
}

void DataToSave::Update() {
    if (deletePlayerDataButton) {
        deletePlayerDataButton = false;
        DeletePlayerData();
        return;
    }
    if (saveDataButton) {
        SaveData();
        saveDataButton = false;
    }
    Scene* scene = SceneManager::GetActiveScene();
    if (scene && scene->BuildIndex() == 0 && Input::GetKey(KeyCode::LeftControl) && Input::GetKey(KeyCode::LeftShift) &&
        Input::GetKey(KeyCode::L))
        DeletePlayerData();
}

void DataToSave::LoadData() {
    if (std::optional<PlayerData> record = SaveSystem::LoadPlayer()) Apply(*record);
}

void DataToSave::Apply(const PlayerData& record) {
    vsync = record.vsync;
    occlusionCulling = record.occlusionCulling;
    resolutionIndex = record.resolutionIndex;
    fullscreen = record.fullscreen;
    qualityIndex = record.qualityIndex;
    invertMouseXAxis = record.invertMouseXAxis;
    invertMouseYAxis = record.invertMouseYAxis;
    playerChosenLanguage = record.playerChosenLanguage;
    passedCinematicOnce = record.passedCinematicOnce;
    finishedTheGame = record.finishedTheGame;
    firstTry = record.firstTry;
    killRizevi = record.killRizevi;
    scarecrow = record.scarecrow;
    nukedEnding = record.nukedEnding;
    scapeEnding = record.scapeEnding;
    // Numbers from the file are taken only when they can be applied: a sensitivity that is not a
    // finite number, or a volume that is not a number or louder than the mixer's maximum, keeps
    // the holder's value (the control's range is checked where the value is shown).
    auto take = [](const char* name, float saved, float& member, bool valid) {
        if (valid) {
            member = saved;
            return;
        }
        Debug::LogWarning(fmt::format("The saved {} {} cannot be used; it stays {}.", name, saved, member));
    };
    take("sensitivity", record.sensitivity, sensitivity, std::isfinite(record.sensitivity));
    auto volume = [](float v) { return !std::isnan(v) && v <= MaxVolume; };
    take("masterVolume", record.masterVolume, masterVolume, volume(record.masterVolume));
    take("musicVolume", record.musicVolume, musicVolume, volume(record.musicVolume));
    take("sfxVolume", record.sfxVolume, sfxVolume, volume(record.sfxVolume));
    take("ambianceVolume", record.ambianceVolume, ambianceVolume, volume(record.ambianceVolume));
    dataLoaded = true;
}

void DataToSave::LoadDataOrLogFailure() {
    // Once a damaged save was set aside, this holder starts from its defaults.
    if (damagedSaveSetAside_) return;
    std::string failure;
    std::optional<PlayerData> record;
    try {
        record = SaveSystem::LoadPlayer();
        if (!record && FileWebGL::Exists(SaveSystem::path())) failure = "it holds no settings record";
    } catch (const std::exception& e) {
        failure = e.what();
    }
    if (failure.empty()) {
        if (record) Apply(*record);
        return;
    }
    SetDamagedSaveAside(failure);
}

void DataToSave::SetDamagedSaveAside(const std::string& failure) {
    // The next save would overwrite the file with the defaults: the unreadable file is kept
    // beside it (one copy; a later damaged save replaces an earlier one) so nothing is lost.
    damagedSaveSetAside_ = true;
    const std::string& path = SaveSystem::path();
    const std::string aside = DamagedSavePath();
    try {
        if (FileWebGL::Exists(aside)) FileWebGL::Delete(aside);
        FileWebGL::Move(path, aside);
        Debug::LogException(fmt::format(
            "The save file {} cannot be read ({}); it was moved to {} and the settings start from their defaults.",
            path, failure, aside));
    } catch (const std::exception& e) {
        Debug::LogException(fmt::format(
            "The save file {} cannot be read ({}) nor moved aside ({}); the settings start from their defaults.", path,
            failure, e.what()));
    }
}

std::string DataToSave::DamagedSavePath() { return SaveSystem::path() + ".damaged"; }

void DataToSave::SaveData() {
    SaveSystem::SaveData(*this);
    SetVolumesWithCurrentData();
}

void DataToSave::SetVolumesWithCurrentData() {
    if (!masterMixer) {
        Debug::LogWarning(fmt::format("{} has no master mixer to set the volumes on", gameObject()->Name()));
        return;
    }
    masterMixer->SetFloat("MasterVolume", masterVolume);
    masterMixer->SetFloat("MusicVolume", musicVolume);
    masterMixer->SetFloat("SFXVolume", sfxVolume);
    masterMixer->SetFloat("AmbianceVolume", ambianceVolume);
}

void DataToSave::InicializePlayerSettings() {
    // Each operation of the options menu applies the value, stores it back here, saves and
    // shows it. Without a live options menu there is nothing to push to.
    OptionsMenuManager* options = OptionsMenuManager::Instance();
    if (!options) return;
    // Each member is read just before its push: every push saves, and an earlier one may change
    // what a later one reads (as the menu writes values back).
    options->ToggleVsync(vsync);
    options->ToggleOcclusionCulling(occlusionCulling);
    options->SetResolution(resolutionIndex);
    options->ToggleFullScreen(fullscreen);
    options->SetQualityLevel(qualityIndex);
    options->OnChangeSensitivity(sensitivity);
    options->ToggleInvertMouseXAxis(invertMouseXAxis);
    options->ToggleInvertMouseYAxis(invertMouseYAxis);
}

void DataToSave::DeletePlayerData() {
    // Deleting without a save file fails in the store; the scene still reloads, since what the
    // player asked for (a holder with the default values) is reached either way.
    try {
        SaveSystem::DeletePlayerData();
    } catch (const std::exception& e) {
        Debug::LogException(fmt::format("The save file {} cannot be deleted: {}", SaveSystem::path(), e.what()));
    }
    if (Scene* scene = SceneManager::GetActiveScene()) SceneManager::LoadScene(scene->Name());
}

void DataToSave::PassCinematicAndChangeData() {
    passedCinematicOnce = true;
    SaveData();
}
void DataToSave::HasFinishedTheGame() {
    finishedTheGame = true;
    SaveData();
}
void DataToSave::HasFinishedScapedEnding() {
    scapeEnding = true;
    SaveData();
}
void DataToSave::HasFinishedNukedEnding() {
    nukedEnding = true;
    SaveData();
}
void DataToSave::HasFirstTriedTheGame() {
    firstTry = true;
    SaveData();
}
void DataToSave::KilledRizevi() {
    killRizevi = true;
    SaveData();
}
void DataToSave::AchivedScarecrow() {
    scarecrow = true;
    SaveData();
}
