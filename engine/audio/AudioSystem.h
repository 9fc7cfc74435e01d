#pragma once
// The World's sound: the output device and the voices of every AudioSource. Updates at the
// render point of each frame; internal to the audio module except for tests and the front end.
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioDevice.h"

namespace engine {

class AudioSystem final : public WorldExtension {
public:
    explicit AudioSystem(World& world);
    ~AudioSystem() override;
    static AudioSystem& Of(World& world) { return world.Extension<AudioSystem>(); }

    // Replaces the output (tests use a loopback device). Voices are recreated on the new one.
    void UseDevice(std::unique_ptr<AudioDevice> device);
    AudioDevice& Device() { return *device_; }
    // Hands every frame of the mix to `sink` as it is rendered, on this device and any later one.
    void CaptureTo(AudioDevice::Sink sink);

    void Register(AudioSource* s);
    void Unregister(AudioSource* s);
    // Brings every voice in line with its source; called at the render point.
    void Update(float realSeconds);
    // Silences the source and its one-shots at once.
    void Stop(AudioSource* s);
    bool IsPlaying(const AudioSource* s) const;
    float Time(const AudioSource* s) const;

    // The mixer that sources without a group object play through: the group named by their
    // outputGroupName, else `defaultGroup`. Null: such sources play at their own volume.
    void SetGameMixer(AudioMixer* mixer, std::string defaultGroup);
    // The group a source plays through (null for none).
    AudioMixerGroup* GroupOf(const AudioSource& s) const;

    float listenerVolume = 1.0f;
    bool listenerPaused = false;

private:
    struct SourceVoices {
        int main = 0;
        std::vector<int> oneShots;
    };
    VoiceParams ParamsOf(const AudioSource& s, float volumeScale) const;

    World& world_;
    AudioMixer* gameMixer_ = nullptr;
    std::string defaultGroup_;
    int handlerId_ = 0;
    int sceneLoadedId_ = 0;
    std::unique_ptr<AudioDevice> device_;
    AudioDevice::Sink capture_;
    std::unordered_map<AudioSource*, SourceVoices> sources_;
    std::vector<AudioSource*> order_;
};

}  // namespace engine
