#pragma once
// Audio: clips, sources, a mixer with exposed decibel parameters, the global listener volume and
// a distortion filter. Played through OpenAL Soft; with no sound card the engine renders into
// memory (a loopback device), so playback still advances and tests can read the samples.
//
// Rules callers rely on:
//  - A source's loudness is volume x its mixer group chain (each group's exposed "volume"
//    parameter in dB) x the listener volume; muted or paused sources are silent.
//  - Sources update at the render point of each frame; Play takes effect in that frame.
//  - spatialBlend 0 plays flat (2D); above 0 the source is placed in the world and fades with
//    distance from the listener, more steeply as the blend approaches 1.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace engine {

// A sound. Clips are assets: the World owns them, sources and scenes hold engine::Ref.
class AudioClip : public Object {
public:
    // Samples interleaved by channel, in [-1, 1].
    AudioClip(std::string name, std::vector<float> samples, int channels, int frequency);
    // A new clip owned by the current World.
    static AudioClip* Create(std::string name, std::vector<float> samples, int channels, int frequency);
    // Reads a RIFF/WAVE file (PCM 8/16/24/32-bit or 32-bit float) into a clip the caller owns;
    // throws engine::Error naming the problem for anything else.
    static std::unique_ptr<AudioClip> FromWav(std::string name, const std::vector<std::uint8_t>& bytes);
    const std::vector<float>& Samples() const { return samples_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    int samples() const { return channels_ > 0 ? static_cast<int>(samples_.size()) / channels_ : 0; }
    // Seconds.
    float length() const { return frequency_ > 0 ? static_cast<float>(samples()) / frequency_ : 0.0f; }

private:
    std::vector<float> samples_;
    int channels_;
    int frequency_;
};

class AudioMixer;

// A group of a mixer: sources routed to it take the gain of its chain up to the master group.
class AudioMixerGroup : public Object {
public:
    AudioMixerGroup(std::string name, AudioMixer* mixer, AudioMixerGroup* parent, std::string volumeParameter)
        : Object(std::move(name)), mixer_(mixer), parent_(parent), volumeParameter_(std::move(volumeParameter)) {}
    AudioMixer* audioMixer() const { return mixer_; }
    AudioMixerGroup* parent() const { return parent_; }
    const std::string& VolumeParameter() const { return volumeParameter_; }
    // Linear gain of this group and its ancestors.
    float Gain() const;

private:
    AudioMixer* mixer_;
    AudioMixerGroup* parent_;
    std::string volumeParameter_;
};

class AudioMixer : public Object {
public:
    explicit AudioMixer(std::string name) : Object(std::move(name)) {}
    // Adds a group whose attenuation is the exposed parameter `volumeParameter` (dB, default 0).
    AudioMixerGroup* AddGroup(std::string name, AudioMixerGroup* parent, std::string volumeParameter);
    AudioMixerGroup* FindGroup(std::string_view name) const;
    const std::vector<std::unique_ptr<AudioMixerGroup>>& Groups() const { return groups_; }
    // Exposed parameters. SetFloat and GetFloat answer false for a name that is not exposed.
    void ExposeParameter(std::string name, float value = 0.0f) { parameters_[std::move(name)] = value; }
    bool SetFloat(std::string_view name, float value);
    bool GetFloat(std::string_view name, float& value) const;
    bool ClearFloat(std::string_view name);

private:
    std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
    std::map<std::string, float, std::less<>> parameters_;
    std::map<std::string, float, std::less<>> defaults_;
};

float DecibelsToLinear(float db);

class AudioSource : public Behaviour {
public:
    ~AudioSource() override;
    Ref<AudioClip> clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;
    float spatialBlend = 0.0f;
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    Ref<AudioMixerGroup> outputAudioMixerGroup;
    // Without a group object: the group of this name in the World's game mixer (see
    // AudioSystem::SetGameMixer); empty means the game mixer's default group.
    std::string outputGroupName;

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // Plays a clip once on top of whatever the source plays, at volume x volumeScale.
    void PlayOneShot(AudioClip* clip, float volumeScale = 1.0f);
    bool isPlaying() const;
    // Listeners told of every clip a source starts (Play, PlayOneShot, playing on awake), with
    // the source and the clip; the captions listen here. The id removes the listener again.
    static int AddStartListener(std::function<void(AudioSource&, AudioClip&)> listener);
    static void RemoveStartListener(int id);
    // Playback position of the main clip in seconds.
    float time() const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    void OnAttached() override;

private:
    friend class AudioSystem;
    bool wantPlay_ = false;
    bool paused_ = false;
    bool restart_ = false;
    std::vector<std::pair<Ref<AudioClip>, float>> oneShots_;
};

class AudioListener : public Behaviour {
public:
    // Master volume of all sound, 0 to 1.
    static float volume();
    static void SetVolume(float v);
    static bool pause();
    static void SetPause(bool p);
};

// A room's reverb (the tower, the control room) for every sound placed in the world
// (spatialBlend above 0) while the listener is near the zone's position: full within
// minDistance, fading out by maxDistance. The strongest zone at the listener applies.
class AudioReverbZone : public Behaviour {
public:
    float minDistance = 10.0f;
    float maxDistance = 15.0f;
    float decayTime = 1.5f;    // seconds for the reverb to fall by 60 dB (0.1 to 20)
    float reflections = 0.5f;  // 0 to 1: strength of the early echoes off near walls
    float diffusion = 1.0f;    // 0: distinct echoes; 1: a smooth wash
    // 0 to 1: how much of the zone applies to a listener at `listener`.
    float WeightAt(const Vector3& listener) const;
};

// Distorts the sound of the AudioSource on the same object (level 0 to 1).
class AudioDistortionFilter : public Behaviour {
public:
    float distortionLevel = 0.5f;
};

}  // namespace engine
