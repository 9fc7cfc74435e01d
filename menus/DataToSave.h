#pragma once
// DataToSave: the settings holder of a scene. It owns the live copy of the settings and
// milestones: loads them from the save file on creation, sets the mixer volumes and pushes the
// settings through the options menu before its first frame, and rewrites the file whenever a
// setting or milestone changes.
#include <cstdint>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Behaviour.h"
#include "engine/core/PerWorldRef.h"
#include "menus/PlayerData.h"

class DataToSave : public engine::Behaviour {
public:
    // PlayerSettings
    bool vsync = true;
    bool occlusionCulling = true;
    std::int32_t resolutionIndex = 0;  // stored only, never applied
    bool fullscreen = true;            // stored only, never applied
    std::int32_t qualityIndex = 2;
    // PlayerControls
    float sensitivity = 0.2f;
    bool invertMouseXAxis = false;
    bool invertMouseYAxis = false;
    // PlayerSoundSetting: attenuations in decibels, 0 = full volume
    float masterVolume = 0;
    float musicVolume = 0;
    float sfxVolume = 0;
    float ambianceVolume = 0;
    // Localization: -1 = never chosen
    std::int32_t playerChosenLanguage = -1;
    // PlayerProgress
    bool passedCinematicOnce = false;
    // Editor switch: the next frame deletes the save.
    bool deletePlayerDataButton = false;
    // OtherNecessities
    bool dataLoaded = false;
    engine::Ref<engine::AudioMixer> masterMixer;
    // Achivements/Trophys
    bool finishedTheGame = false;
    bool firstTry = false;
    bool killRizevi = false;
    bool scarecrow = false;
    bool nukedEnding = false;
    bool scapeEnding = false;
    // Editor switch: the next frame saves.
    bool saveDataButton = false;

    // The holder created last (null once it is destroyed).
    static DataToSave* Instance() { return instance_; }

    // Reads the save when there is one. A file that cannot be decoded throws.
    void LoadData();
    // Where an unreadable save is moved (the save file's path + ".damaged").
    static std::string DamagedSavePath();
    // The loudest volume taken from a save, in decibels.
    static constexpr float MaxVolume = 20.0f;
    void SaveData();
    void SetVolumesWithCurrentData();
    void InicializePlayerSettings();
    // Deletes the save and loads the active scene again, whose holder then starts from defaults.
    void DeletePlayerData();

    // Milestones: each sets its member and saves.
    void PassCinematicAndChangeData();
    void HasFinishedTheGame();
    void HasFinishedScapedEnding();
    void HasFinishedNukedEnding();
    void HasFirstTriedTheGame();
    void KilledRizevi();
    void AchivedScarecrow();

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    // LoadData for the holder's own start: a save that cannot be read (or holds another kind of
    // record) is moved aside and logged once, and the holder keeps its defaults.
    void LoadDataOrLogFailure();
    void SetDamagedSaveAside(const std::string& failure);
    void Apply(const PlayerData& record);

    bool damagedSaveSetAside_ = false;

    static inline engine::PerWorldRef<DataToSave> instance_;
};
