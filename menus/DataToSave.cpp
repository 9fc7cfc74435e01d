#include "menus/DataToSave.h"

#include <fmt/format.h>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/reflect/Type.h"
#include "menus/SaveSystem.h"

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
    if (scene && scene->BuildIndex() == 0 && Input::GetKey(KeyCode::LeftControl) &&
        Input::GetKey(KeyCode::LeftShift) && Input::GetKey(KeyCode::L))
        DeletePlayerData();
}

void DataToSave::LoadData() {
    std::optional<PlayerData> record = SaveSystem::LoadPlayer();
    if (!record) return;
    vsync = record->vsync;
    occlusionCulling = record->occlusionCulling;
    resolutionIndex = record->resolutionIndex;
    fullscreen = record->fullscreen;
    qualityIndex = record->qualityIndex;
    sensitivity = record->sensitivity;
    invertMouseXAxis = record->invertMouseXAxis;
    invertMouseYAxis = record->invertMouseYAxis;
    masterVolume = record->masterVolume;
    musicVolume = record->musicVolume;
    sfxVolume = record->sfxVolume;
    ambianceVolume = record->ambianceVolume;
    playerChosenLanguage = record->playerChosenLanguage;
    passedCinematicOnce = record->passedCinematicOnce;
    finishedTheGame = record->finishedTheGame;
    firstTry = record->firstTry;
    killRizevi = record->killRizevi;
    scarecrow = record->scarecrow;
    nukedEnding = record->nukedEnding;
    scapeEnding = record->scapeEnding;
    dataLoaded = true;
}

void DataToSave::LoadDataOrLogFailure() {
    // A damaged save must not stop the holder: it keeps its values, and the volumes and settings
    // are still applied (the next save replaces the damaged file).
    try {
        LoadData();
    } catch (const std::exception& e) {
        Debug::LogException(fmt::format("The save file {} cannot be read: {}", SaveSystem::path(), e.what()));
    }
}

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
    // The options menu is reached through the reflection layer, by its registered name: each of
    // its operations applies the value, stores it back here, saves and shows it. Without a
    // registered options menu, or without a live instance of it, there is nothing to push to.
    const TypeInfo* menu = TypeRegistry::Find("OptionsMenuManager");
    const MemberInfo* instanceMember = menu ? menu->FindMember("Instance") : nullptr;
    if (!instanceMember || !instanceMember->IsStatic()) return;
    Value found = instanceMember->GetValue(engine::Instance::None());
    Object* options = found.Kind() == ValueKind::Object ? found.AsObject() : nullptr;
    if (!options) return;
    engine::Instance target = engine::Instance::Of(options);
    auto push = [&](std::string_view method, const Value& value) {
        if (const MethodInfo* m = menu->FindMethod(method, 1)) m->Invoke(target, value);
    };
    // Read each member just before its push: every push saves, and an earlier one may change
    // what a later one reads (as the menu writes values back).
    push("ToggleVsync", Value(vsync));
    push("ToggleOcclusionCulling", Value(occlusionCulling));
    push("SetResolution", Value(resolutionIndex));
    push("ToggleFullScreen", Value(fullscreen));
    push("SetQualityLevel", Value(qualityIndex));
    push("OnChangeSensitivity", Value(sensitivity));
    push("ToggleInvertMouseXAxis", Value(invertMouseXAxis));
    push("ToggleInvertMouseYAxis", Value(invertMouseYAxis));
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
