#include "menus/GameMixer.h"

#include <fmt/format.h>

#include <memory>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "menus/DataToSave.h"
#include "menus/OptionsMenuManager.h"

using namespace engine;

namespace {
std::string RouteOf(const GameObject& go) {
    for (const Transform* t = go.transform(); t; t = t->Parent())
        if (auto* route = t->gameObject()->GetComponent<MixerGroupRoute>()) return route->group;
    return "SFX";
}

void RouteSources(AudioMixer& mixer, GameObject& root) {
    for (auto* source : root.GetComponentsInChildren<AudioSource>(true)) {
        if (source->outputAudioMixerGroup) continue;
        std::string name = RouteOf(*source->gameObject());
        AudioMixerGroup* group = mixer.FindGroup(name);
        if (!group) {
            Debug::LogWarning(fmt::format("{} names the mixer group '{}', which the game mixer lacks; it plays as an effect",
                                          source->gameObject()->Name(), name));
            group = mixer.FindGroup("SFX");
        }
        source->outputAudioMixerGroup = group;
    }
}
}  // namespace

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
            RouteSources(*mixer, *root);
        }
    });
    return made.get();
}
