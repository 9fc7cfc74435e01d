#pragma once
// Plain sound helpers for code.
#include "engine/audio/Audio.h"
#include "engine/math/Math.h"

class SoundsUtilitiesFunctions {
public:
    // Plays `clip` once from a new object at `position` at `volume` and `spatialBlend`, with a
    // pitch drawn from [0.9, 1.1] when pitchShiftedRandom (else 1); the object goes away half a
    // second after the clip ends. Does nothing without a clip. Returns the playing source.
    static engine::AudioSource* PlaySoundOneShot(engine::AudioClip* clip, const engine::Vector3& position, float volume,
                                                 bool pitchShiftedRandom, float spatialBlend);
};
