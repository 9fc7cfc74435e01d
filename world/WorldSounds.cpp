/*
 * Turns a WorldOneShot description into a playing source: OneShotSound makes the copy, then the
 * optional volume and place are applied before playback starts. A null clip list or a failed copy
 * ends the call with null.
 */
#include "world/WorldSounds.h"

#include "utilities/OneShotSound.h"

using namespace engine;

AudioSource* PlayWorldOneShot(const WorldOneShot& sound) {
    if (!sound.clips) return nullptr;
    AudioSource* source = OneShotSound::FromTemplate("StepSound", sound.templateSource, *sound.clips,
                                                     sound.defaultPitch, sound.pitchShift, 1.0f);
    if (!source) return nullptr;
    if (sound.volume) source->volume = *sound.volume;
    if (Transform* at = sound.position) {
        source->transform()->SetPosition(at->Position());
        if (sound.attachAtZero) {
            source->transform()->SetParent(at, true);
            source->transform()->SetLocalPosition(Vector3(0.0f));
        }
    }
    source->Play();
    return source;
}
