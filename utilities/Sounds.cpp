// The components and helpers that play one-shot sounds.
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "utilities/OneShotSound.h"
#include "utilities/PlayRandomSoundFromList.h"
#include "utilities/PlayRandomSoundsInACircle.h"
#include "utilities/SoundsUtilitiesFunctions.h"

#include <cmath>

using namespace engine;

// The clip check comes first because everything after it writes to the new source. Volume, pitch
// and blend are set before Play, so the sound starts with them.
AudioSource* SoundsUtilitiesFunctions::PlaySoundOneShot(AudioClip* clip, const Vector3& position, float volume,
                                                        bool pitchShiftedRandom, float spatialBlend) {
    if (!clip) return nullptr;
    AudioSource* source = OneShotSound::WithClip("GameObject", clip, position, 0.5f);
    source->volume = volume;
    source->pitch = pitchShiftedRandom ? Random::Range(0.9f, 1.1f) : 1.0f;
    source->spatialBlend = spatialBlend;
    source->Play();
    return source;
}

void PlayRandomSoundFromList::PlayOneShotSound() {
    AudioSource* source = OneShotSound::FromTemplate("RandomSoundFromList", audioSource.Get(), randomClips,
                                                     deffautPitch, pitchShift, 1.0f);
    if (!source) return;
    if (Transform* at = soundPositionParent.Get()) {
        source->transform()->SetPosition(at->Position());
        // As a child at local zero the sound moves with the parent while it plays; otherwise it
        // stays at the point the parent had at the start.
        if (changeParentToSoundPositionAndZeroLocal) {
            source->transform()->SetParent(at, true);
            source->transform()->SetLocalPosition(Vector3(0.0f));
        }
    }
    if (shoudAddDistortionFilter) OneShotSound::Distort(source, distortionForDistortionFilter);
    source->Play();
}

// Counts down and, on the first frame that begins at or below zero, draws the next wait and plays.
// With 0.01 s left and a 0.016 s frame the timer drops to -0.006 and returns; the sound comes one
// frame later. The overshoot is dropped, because the new wait replaces the timer.
void PlayRandomSoundsInACircle::Update() {
    if (timeLeftToPlayLoonSound > 0.0f) {
        timeLeftToPlayLoonSound -= Time::DeltaTime();
        return;
    }
    timeLeftToPlayLoonSound = Random::Range(minMaxTimeBetweenSounds.x, minMaxTimeBetweenSounds.y);
    PlayOneSound();
}

void PlayRandomSoundsInACircle::PlayOneSound() {
    const AudioSource* pattern = audioSource.Get();
    AudioSource* source = OneShotSound::FromTemplate("LoonSound", pattern, randomClips, deffautPitch, pitchShift, 1.0f);
    if (!source) return;
    source->minDistance = pattern->minDistance;
    source->maxDistance = pattern->maxDistance;
    source->Play();
    Transform* marker = soundPositionParent.Get();
    // Without a marker the sound keeps the place FromTemplate gave it, and no point on the circle
    // is drawn.
    if (!marker) return;
    // The angle covers a full turn in radians and the height stays that of this object. With
    // centre (10, 2, 10), angle 0 and radius 5 the point is (15, 2, 10).
    const float a = Random::Range(0.0f, 6.2831855f);
    const float r = Random::Range(radiusToSpawn.x, radiusToSpawn.y);
    const Vector3 centre = transform()->Position();
    const Vector3 point{centre.x + r * std::cos(a), centre.y, centre.z + r * std::sin(a)};
    marker->SetPosition(point);
    source->transform()->SetPosition(point);
}
