// The components that ramp sound volumes.
#include "engine/core/Time.h"
#include "utilities/LowerAudioSourceVolumeOnStart.h"
#include "utilities/MakeSourceUpVolumeSlowly.h"
#include "utilities/StartLoweringAudioSourceVolumeAfterXSeconds.h"

using namespace engine;

void LowerAudioSourceVolumeOnStart::Awake() {
    // A source set in the scene wins; the one on this object is only the fallback.
    if (!source) source = GetComponent<AudioSource>();
}

void LowerAudioSourceVolumeOnStart::Update() {
    if (!source) return;
    source->volume = math::Clamp01(source->volume - audioVolLowerSpeed * Time::DeltaTime());
}

void MakeSourceUpVolumeSlowly::Awake() {
    if (source && setStartVolume) source->volume = math::Clamp01(startVolume);
}

void MakeSourceUpVolumeSlowly::Update() {
    if (!source) return;
    // The limit is tested before the step, so one frame can pass it: with a maximum of 0.8, a
    // volume of 0.79 and a step of 0.05 the result is 0.84, and the next frame sets 0.8.
    if (source->volume >= maxVolume)
        source->volume = math::Clamp01(maxVolume);
    else
        source->volume = math::Clamp01(source->volume + upSpeed * Time::DeltaTime());
}

void StartLoweringAudioSourceVolumeAfterXSeconds::Start() {
    // The string must match the method name registered in UtilitiesTypes.cpp.
    Invoke("StartLoweringAudioLisenerVolume", timeToStartLoweringLisenerVolume);
}

void StartLoweringAudioSourceVolumeAfterXSeconds::StartLoweringAudioLisenerVolume() {
    isLoweringAudioLisenerVolume = true;
}

void StartLoweringAudioSourceVolumeAfterXSeconds::Update() {
    if (!isLoweringAudioLisenerVolume) return;
    // The fall is linear: at 0.85 per second, full volume reaches zero in about 1.2 seconds.
    AudioListener::SetVolume(AudioListener::volume() - loweringLisenerVolumeSpeed * Time::DeltaTime());
}
