#pragma once
// The game's audio mixer. Scene files cannot describe a mixer, so it is made in code: a master
// group with music, effects and ambience groups under it, each attenuated by its exposed
// parameter (MasterVolume, MusicVolume, SFXVolume, AmbianceVolume; decibels, 0 by default).
// Once installed, every loaded scene's settings holder and options menu that has no mixer of its
// own gets this one, before their first frame, and every sound source of the scene without an
// output group is routed to one of its groups, so the volume sliders reach every sound: the
// group that the nearest MixerGroupRoute on the source's object or above it names, else the
// effects group.
#include <string>

#include "engine/core/Behaviour.h"

namespace engine {
class AudioMixer;
class World;
}  // namespace engine

// Names the mixer group ("Music", "SFX" or "Ambiance") of the sound sources on its object and
// below it.
class MixerGroupRoute : public engine::Behaviour {
public:
    std::string group = "SFX";
};

// Makes the mixer and the scene-loaded hand-out, which owns it. Once per World; returns the mixer.
engine::AudioMixer* InstallGameMixer(engine::World& world);
