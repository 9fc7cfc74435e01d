#pragma once
// The game's audio mixer. Scene files cannot describe a mixer, so it is made in code: a master
// group with music, effects and ambience groups under it, each attenuated by its exposed
// parameter (MasterVolume, MusicVolume, SFXVolume, AmbianceVolume; decibels, 0 by default).
// Once installed, every loaded scene's settings holder and options menu that has no mixer of its
// own gets this one, before their first frame.

namespace engine {
class AudioMixer;
class World;
}  // namespace engine

// Makes the mixer and the scene-loaded hand-out, which owns it. Once per World; returns the mixer.
engine::AudioMixer* InstallGameMixer(engine::World& world);
