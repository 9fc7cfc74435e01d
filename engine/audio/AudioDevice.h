#pragma once
// The sound output behind the audio components: one real implementation on OpenAL Soft (a
// sound card, or a loopback device that renders into memory), and a silent one that only keeps
// the clocks when OpenAL cannot start at all.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class AudioClip;

struct VoiceParams {
    float gain = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool spatial = false;
    Vector3 position{0.0f};
    float rolloff = 1.0f;
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    float distortion = -1.0f;  // < 0: no distortion filter
};

// The room reverb every spatial voice is sent through; mix 0 turns it off.
struct ReverbParams {
    float mix = 0.0f;
    float decayTime = 1.5f;
    float reflections = 0.5f;
    float diffusion = 1.0f;
    bool operator==(const ReverbParams&) const = default;
};

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual std::string Description() const = 0;
    virtual int CreateVoice() = 0;
    virtual void DestroyVoice(int voice) = 0;
    // Starts the clip from `offsetSeconds`. The device keeps its own copy of the samples, so a
    // clip unloaded while it plays does not cut it short.
    virtual void Start(int voice, const AudioClip& clip, float offsetSeconds) = 0;
    // Makes the device's copy of a clip now, so that its first Start does no conversion.
    virtual void Prepare(const AudioClip&) {}
    virtual void Stop(int voice) = 0;
    virtual void SetPaused(int voice, bool paused) = 0;
    virtual void Update(int voice, const VoiceParams& params) = 0;
    virtual bool IsPlaying(int voice) const = 0;
    virtual float Offset(int voice) const = 0;
    virtual void SetListener(const Vector3& position, const Vector3& forward, const Vector3& up, float gain) = 0;
    // Devices without an effects extension play dry.
    virtual void SetReverb(const ReverbParams&) {}
    virtual bool HasEffects() const { return false; }
    // Lets `seconds` of sound pass: a loopback device renders them (and hands them to the capture sink).
    virtual void Advance(float seconds) = 0;
    // Renders `frames` stereo frames at 48 kHz now and returns them interleaved (loopback only;
    // other devices return silence).
    virtual std::vector<float> Render(int frames) = 0;
    virtual bool RendersToMemory() const = 0;

    // Every frame Advance renders is handed to `sink` as well (loopback only); empty stops it.
    using Sink = std::function<void(const float* interleaved, int frames)>;
    void CaptureTo(Sink sink) { capture_ = std::move(sink); }

protected:
    Sink capture_;
};

// OpenAL Soft on the default output; with `preferLoopback`, or when no output can be opened,
// a loopback device. Null when OpenAL cannot start.
std::unique_ptr<AudioDevice> OpenOpenAlDevice(bool preferLoopback);
std::unique_ptr<AudioDevice> OpenSilentDevice();

}  // namespace engine
