#include "menus/GameMixer.h"

#include <memory>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "menus/DataToSave.h"
#include "menus/OptionsMenuManager.h"

using namespace engine;

AudioMixer* InstallGameMixer(World& world) {
    auto made = std::make_shared<AudioMixer>("MasterMixer");
    AudioMixerGroup* master = made->AddGroup("Master", nullptr, "MasterVolume");
    made->AddGroup("Music", master, "MusicVolume");
    made->AddGroup("SFX", master, "SFXVolume");
    made->AddGroup("Ambiance", master, "AmbianceVolume");
    // Sources without a group object play through this mixer: effects unless they name a group.
    AudioSystem::Of(world).SetGameMixer(made.get(), "SFX");

    // The handler owns the mixer, so it lives as long as the World's handlers. Scene-loaded
    // handlers run after the scene's Awake and before its first Start.
    world.AddSceneLoadedHandler([mixer = made](Scene& scene) {
        for (GameObject* root : scene.RootGameObjects()) {
            for (auto* holder : root->GetComponentsInChildren<DataToSave>(true))
                if (!holder->masterMixer) holder->masterMixer = mixer.get();
            for (auto* menu : root->GetComponentsInChildren<OptionsMenuManager>(true))
                if (!menu->masterMixer) menu->masterMixer = mixer.get();
        }
    });
    return made.get();
}
