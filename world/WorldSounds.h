#pragma once
// The world's one-shot sounds: a "StepSound" object copied from a template source (see
// OneShotSound), placed at an optional transform and started. Nothing plays, and nothing is
// made, without a template or clips.
#include <optional>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Transform.h"

struct WorldOneShot {
    const engine::AudioSource* templateSource = nullptr;
    const std::vector<engine::Ref<engine::AudioClip>>* clips = nullptr;
    float defaultPitch = 1.0f;
    float pitchShift = 0.05f;
    engine::Transform* position = nullptr;  // where it plays; the world origin when null
    bool attachAtZero = false;              // also becomes a child of `position` at local zero
    std::optional<float> volume;            // the template's volume when not given
};

// The started source, or null when nothing plays.
engine::AudioSource* PlayWorldOneShot(const WorldOneShot& sound);
