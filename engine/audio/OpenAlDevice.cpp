/*
 * Plays audio clips through OpenAL, either on the default output or on a loopback device that
 * renders only when asked. OpenOpenAlDevice opens the device and makes its context current before
 * building OpenAlDevice, which then owns both and frees them. Callers hold integer voice ids, each
 * mapped to one OpenAL source; Start attaches a clip's buffer and Update pushes gain, pitch,
 * position and effects to it. Buffers are shared between voices and swept once their clip is gone,
 * the reverb slot is shared by the spatial voices, and distortion objects belong to a single
 * voice. Without a complete set of EFX functions the effect calls do nothing and sounds play dry.
 */
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <unordered_map>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// Advance turns seconds into frames with this rate. WavCapture writes the same rate into its
// header, so frames rendered here play at the right speed from such a file only while the two
// agree.
constexpr int LoopbackRate = 48000;

// MUREL_AUDIO_WITHOUT names OpenAL features to do without ("efx", "loopback", comma separated),
// to play as a platform whose OpenAL lacks them does.
bool Withheld(std::string_view feature) {
    const char* list = std::getenv("MUREL_AUDIO_WITHOUT");
    if (!list) return false;
    std::string_view rest = list;
    while (!rest.empty()) {
        const auto comma = rest.find(',');
        if (rest.substr(0, comma) == feature) return true;
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return false;
}

// EFX is an extension, so its functions are looked up at run time instead of linked. A single
// missing one leaves ok false, and callers test ok before they create any effect object.
struct Efx {
    LPALGENEFFECTS GenEffects = nullptr;
    LPALDELETEEFFECTS DeleteEffects = nullptr;
    LPALEFFECTI Effecti = nullptr;
    LPALEFFECTF Effectf = nullptr;
    LPALGENAUXILIARYEFFECTSLOTS GenSlots = nullptr;
    LPALDELETEAUXILIARYEFFECTSLOTS DeleteSlots = nullptr;
    LPALAUXILIARYEFFECTSLOTI Sloti = nullptr;
    LPALAUXILIARYEFFECTSLOTF Slotf = nullptr;
    LPALGENFILTERS GenFilters = nullptr;
    LPALDELETEFILTERS DeleteFilters = nullptr;
    LPALFILTERI Filteri = nullptr;
    LPALFILTERF Filterf = nullptr;
    bool ok = false;

    // Needs the device's context to be current, because alGetProcAddress is a call on the current
    // context. An early return leaves every pointer null and ok false.
    void Load(ALCdevice* device) {
        if (Withheld("efx") || !alcIsExtensionPresent(device, "ALC_EXT_EFX")) return;
#define MUREL_AL_LOAD(field, name) field = reinterpret_cast<decltype(field)>(alGetProcAddress(name))
        MUREL_AL_LOAD(GenEffects, "alGenEffects");
        MUREL_AL_LOAD(DeleteEffects, "alDeleteEffects");
        MUREL_AL_LOAD(Effecti, "alEffecti");
        MUREL_AL_LOAD(Effectf, "alEffectf");
        MUREL_AL_LOAD(GenSlots, "alGenAuxiliaryEffectSlots");
        MUREL_AL_LOAD(DeleteSlots, "alDeleteAuxiliaryEffectSlots");
        MUREL_AL_LOAD(Sloti, "alAuxiliaryEffectSloti");
        MUREL_AL_LOAD(Slotf, "alAuxiliaryEffectSlotf");
        MUREL_AL_LOAD(GenFilters, "alGenFilters");
        MUREL_AL_LOAD(DeleteFilters, "alDeleteFilters");
        MUREL_AL_LOAD(Filteri, "alFilteri");
        MUREL_AL_LOAD(Filterf, "alFilterf");
#undef MUREL_AL_LOAD
        ok = GenEffects && DeleteEffects && Effecti && Effectf && GenSlots && DeleteSlots && Sloti && Slotf &&
             GenFilters && DeleteFilters && Filteri && Filterf;
    }
};

class OpenAlDevice final : public AudioDevice {
public:
    // Takes ownership of device and context, and expects the context to be current already. A null
    // render function marks a real output, a non-null one a loopback device.
    OpenAlDevice(ALCdevice* device, ALCcontext* context, LPALCRENDERSAMPLESSOFT render, std::string description)
        : device_(device),
          context_(context),
          render_(render),
          loopback_(render != nullptr),
          description_(std::move(description)) {
        efx_.Load(device_);
        // Once per device, so once per run: every effect request after this is quietly dry.
        if (!efx_.ok)
            Debug::Log("Audio: this OpenAL has no EFX effects; reverb and distortion are off and sounds play plain.");
        // Distances as in the game's scenes: full volume inside minDistance, fading out by maxDistance.
        alDistanceModel(AL_LINEAR_DISTANCE_CLAMPED);
    }

    // The order matters: OpenAL refuses to delete a slot or buffer that a source still uses, so
    // the voices go first, then the reverb slot before its effect, then the buffers. The context
    // is released as current before it is destroyed, and the device closes last.
    ~OpenAlDevice() override {
        MakeCurrent();
        for (auto& [id, v] : voices_) Release(v);
        if (reverbSlot_) {
            efx_.DeleteSlots(1, &reverbSlot_);
            efx_.DeleteEffects(1, &reverbEffect_);
        }
        for (auto& [clip, buffer] : buffers_) alDeleteBuffers(1, &buffer.id);
        if (alcGetCurrentContext() == context_) alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }

    std::string Description() const override { return description_; }
    bool HasEffects() const override { return efx_.ok; }
    bool RendersToMemory() const override { return loopback_; }

    int CreateVoice() override {
        MakeCurrent();
        Voice v;
        alGenSources(1, &v.source);
        // Ids count up from 1 and are not handed out again after DestroyVoice, so a stale id finds
        // no voice instead of somebody else's, and 0 stays free to mean no voice.
        int id = nextVoice_++;
        voices_[id] = v;
        return id;
    }

    void DestroyVoice(int id) override {
        MakeCurrent();
        auto it = voices_.find(id);
        if (it == voices_.end()) return;
        Release(it->second);
        voices_.erase(it);
    }

    // Does the PCM conversion and upload ahead of time, so that a later Start of the same clip
    // finds its buffer ready.
    void Prepare(const AudioClip& clip) override {
        if (clip.samples() == 0) return;
        MakeCurrent();
        BufferFor(clip);
    }

    void Start(int id, const AudioClip& clip, float offset) override {
        MakeCurrent();
        auto it = voices_.find(id);
        if (it == voices_.end() || clip.samples() == 0) return;
        Voice& v = it->second;
        // OpenAL rejects a new buffer on a source that is playing or paused. Stopping first also
        // lets a sweep inside BufferFor detach this voice's old buffer.
        alSourceStop(v.source);
        v.buffer = BufferFor(clip);
        alSourcei(v.source, AL_BUFFER, static_cast<ALint>(v.buffer));
        // Set after the buffer, since the offset is measured within the attached one, and before
        // play, so the sound begins there.
        alSourcef(v.source, AL_SEC_OFFSET, std::max(0.0f, offset));
        alSourcePlay(v.source);
    }

    void Stop(int id) override {
        MakeCurrent();
        if (auto* v = Find(id)) alSourceStop(v->source);
    }

    void SetPaused(int id, bool paused) override {
        MakeCurrent();
        auto* v = Find(id);
        if (!v) return;
        ALint state = 0;
        alGetSourcei(v->source, AL_SOURCE_STATE, &state);
        // Only a playing source is paused and only a paused one resumed. Calling alSourcePlay on a
        // stopped source would start a finished sound over again.
        if (paused && state == AL_PLAYING) alSourcePause(v->source);
        if (!paused && state == AL_PAUSED) alSourcePlay(v->source);
    }

    void Update(int id, const VoiceParams& p) override {
        MakeCurrent();
        auto* v = Find(id);
        if (!v) return;
        alSourcef(v->source, AL_GAIN, std::max(0.0f, p.gain));
        // OpenAL accepts only positive pitch, so zero and negative values become 0.01.
        alSourcef(v->source, AL_PITCH, std::clamp(p.pitch, 0.01f, 10.0f));
        alSourcei(v->source, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
        if (p.spatial) {
            alSourcei(v->source, AL_SOURCE_RELATIVE, AL_FALSE);
            // Flips z just as SetListener does; changing one without the other would mirror sounds
            // between front and back.
            alSource3f(v->source, AL_POSITION, p.position.x, p.position.y, -p.position.z);
            alSourcef(v->source, AL_ROLLOFF_FACTOR, p.rolloff);
            alSourcef(v->source, AL_REFERENCE_DISTANCE, p.minDistance);
            // Keeps the fade range from turning negative when maxDistance is below minDistance.
            // With rolloff 1, a minimum of 2 and a maximum of 10, a sound 6 units away plays at
            // half gain: 1 - (6 - 2) / (10 - 2).
            alSourcef(v->source, AL_MAX_DISTANCE, std::max(p.maxDistance, p.minDistance));
        } else {
            // A relative source at the origin sits on the listener, and zero rolloff removes
            // distance fading, so a voice that was spatial before keeps none of its old placement.
            alSourcei(v->source, AL_SOURCE_RELATIVE, AL_TRUE);
            alSource3f(v->source, AL_POSITION, 0, 0, 0);
            alSourcef(v->source, AL_ROLLOFF_FACTOR, 0.0f);
        }
        SetDistortion(*v, p.distortion);
        // Sounds in the world carry the room's reverb on the second send.
        bool wet = p.spatial && reverbSlot_ != 0;
        // The send changes only when the wet state does. A voice made before the first reverb is
        // connected on its next Update, and without EFX the slot stays 0, so this property is
        // never touched.
        if (wet != v->reverb) {
            v->reverb = wet;
            alSource3i(v->source, AL_AUXILIARY_SEND_FILTER, wet ? static_cast<ALint>(reverbSlot_) : AL_EFFECTSLOT_NULL,
                       1, AL_FILTER_NULL);
        }
    }

    void SetReverb(const ReverbParams& r) override {
        MakeCurrent();
        // A first request equal to a default ReverbParams also returns here, and no slot is
        // created until the settings differ from it.
        if (!efx_.ok || r == reverb_) return;
        reverb_ = r;
        if (!reverbSlot_) {
            efx_.GenEffects(1, &reverbEffect_);
            efx_.Effecti(reverbEffect_, AL_EFFECT_TYPE, AL_EFFECT_REVERB);
            efx_.GenSlots(1, &reverbSlot_);
        }
        efx_.Effectf(reverbEffect_, AL_REVERB_DECAY_TIME, std::clamp(r.decayTime, 0.1f, 20.0f));
        // Scales the 0 to 1 setting to the range EFX allows for this gain, so 0.5 becomes 1.58.
        efx_.Effectf(reverbEffect_, AL_REVERB_REFLECTIONS_GAIN, std::clamp(r.reflections, 0.0f, 1.0f) * 3.16f);
        efx_.Effectf(reverbEffect_, AL_REVERB_DIFFUSION, std::clamp(r.diffusion, 0.0f, 1.0f));
        efx_.Effectf(reverbEffect_, AL_REVERB_GAIN, 0.6f);
        // A slot copies the effect's settings at the moment it is attached. Later edits to the
        // effect are not heard until this call is repeated, so it must follow the Effectf calls.
        efx_.Sloti(reverbSlot_, AL_EFFECTSLOT_EFFECT, static_cast<ALint>(reverbEffect_));
        efx_.Slotf(reverbSlot_, AL_EFFECTSLOT_GAIN, std::clamp(r.mix, 0.0f, 1.0f));
    }

    bool IsPlaying(int id) const override {
        MakeCurrent();
        auto* v = Find(id);
        if (!v) return false;
        ALint state = 0;
        alGetSourcei(v->source, AL_SOURCE_STATE, &state);
        // A paused voice counts as playing, so callers can tell a held sound from one that has
        // finished.
        return state == AL_PLAYING || state == AL_PAUSED;
    }

    float Offset(int id) const override {
        MakeCurrent();
        auto* v = Find(id);
        if (!v) return 0.0f;
        ALfloat s = 0;
        alGetSourcef(v->source, AL_SEC_OFFSET, &s);
        return s;
    }

    void SetListener(const Vector3& position, const Vector3& forward, const Vector3& up, float gain) override {
        MakeCurrent();
        // The engine's z points forward, OpenAL's towards the viewer: flip z.
        alListener3f(AL_POSITION, position.x, position.y, -position.z);
        ALfloat orientation[6] = {forward.x, forward.y, -forward.z, up.x, up.y, -up.z};
        alListenerfv(AL_ORIENTATION, orientation);
        alListenerf(AL_GAIN, std::max(0.0f, gain));
    }

    // Moves a loopback device forward by the given time and hands the result to the capture sink.
    // A real output plays on its own clock, so nothing happens there.
    void Advance(float seconds) override {
        MakeCurrent();
        if (!loopback_ || seconds <= 0) return;
        pendingFrames_ += seconds * LoopbackRate;
        int frames = static_cast<int>(pendingFrames_);
        // Carries the fraction into the next call so that rounding does not make the sound fall
        // behind. A step of 0.0101 s is 484.8 frames: 484 are rendered and 0.8 is kept.
        pendingFrames_ -= static_cast<float>(frames);
        if (frames <= 0) return;
        scratch_.resize(static_cast<size_t>(frames) * 2);
        render_(device_, scratch_.data(), frames);
        if (capture_) capture_(scratch_.data(), frames);
    }

    // Renders outside the Advance clock: the mix moves on by these frames, but they neither reach
    // the capture sink nor change pendingFrames_. On a real output the result is silence of the
    // requested length.
    std::vector<float> Render(int frames) override {
        MakeCurrent();
        std::vector<float> out(static_cast<size_t>(std::max(frames, 0)) * 2, 0.0f);
        if (loopback_ && frames > 0) render_(device_, out.data(), frames);
        return out;
    }

private:
    // Several devices may exist at once (one per World): every call works on its own context.
    void MakeCurrent() const {
        if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
    }

    // The effect, slot and filter stay 0 until the voice is first distorted, and Release uses that
    // to know whether there is anything to delete.
    struct Voice {
        ALuint source = 0;
        ALuint effect = 0, slot = 0, filter = 0;
        // Negative means no distortion. Starting at -1 matches a new source's untouched routing,
        // so a first request for -1 costs no OpenAL calls.
        float distortion = -1.0f;
        bool reverb = false;
        ALuint buffer = 0;
    };
    struct Buffer {
        ALuint id = 0;
        Ref<Object> clip;  // reads null once the clip is unloaded
    };

    // Frees the buffers of unloaded clips that no voice plays any more.
    void SweepBuffers() {
        for (auto it = buffers_.begin(); it != buffers_.end();) {
            bool inUse = false;
            for (auto& [id, v] : voices_) {
                if (v.buffer != it->second.id) continue;
                ALint state = 0;
                alGetSourcei(v.source, AL_SOURCE_STATE, &state);
                if (state == AL_PLAYING || state == AL_PAUSED) {
                    inUse = true;
                } else {
                    // A finished source still holds its buffer, which would make alDeleteBuffers
                    // fail. Detaching is harmless even when the clip is still loaded, because
                    // Start attaches the buffer again.
                    alSourcei(v.source, AL_BUFFER, 0);
                    v.buffer = 0;
                }
            }
            if (!it->second.clip && !inUse) {
                alDeleteBuffers(1, &it->second.id);
                it = buffers_.erase(it);
            } else {
                ++it;
            }
        }
    }

    Voice* Find(int id) {
        auto it = voices_.find(id);
        return it == voices_.end() ? nullptr : &it->second;
    }
    const Voice* Find(int id) const {
        auto it = voices_.find(id);
        return it == voices_.end() ? nullptr : &it->second;
    }

    // One OpenAL buffer per clip, keyed by the clip's identity (never reused by another object).
    ALuint BufferFor(const AudioClip& clip) {
        auto it = buffers_.find(clip.GetInstanceID());
        if (it != buffers_.end()) return it->second.id;
        // Sweeping walks every voice for every buffer, so it runs only on each 32nd new buffer. It
        // comes before the new buffer exists, and the iterator from the lookup above is not used
        // afterwards.
        if (++buffersMade_ % 32 == 0) SweepBuffers();
        Buffer b;
        b.clip = Ref<Object>(const_cast<AudioClip*>(&clip));
        alGenBuffers(1, &b.id);
        // 16-bit PCM is the format every OpenAL build takes; convert once per clip.
        std::vector<ALshort> pcm(clip.Samples().size());
        // Samples beyond full scale are clamped, since they would wrap around as 16-bit values.
        // 0.5 becomes 16384 and -1 becomes -32767.
        for (size_t i = 0; i < pcm.size(); ++i)
            pcm[i] = static_cast<ALshort>(std::lround(std::clamp(clip.Samples()[i], -1.0f, 1.0f) * 32767.0f));
        ALenum format = clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
        alBufferData(b.id, format, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(ALshort)), clip.frequency());
        buffers_[clip.GetInstanceID()] = b;
        return b.id;
    }

    // Routes a voice through its own distortion slot on send 0, leaving send 1 to the reverb. An
    // unchanged level returns at once, so Update can call this every time.
    void SetDistortion(Voice& v, float level) {
        if (!efx_.ok || level == v.distortion) return;
        v.distortion = level;
        if (level < 0) {
            // Undoes both halves of the routing: without clearing the direct filter the voice
            // would stay muted. The effect objects are kept for the next time.
            alSource3i(v.source, AL_AUXILIARY_SEND_FILTER, AL_EFFECTSLOT_NULL, 0, AL_FILTER_NULL);
            alSourcei(v.source, AL_DIRECT_FILTER, AL_FILTER_NULL);
            return;
        }
        if (!v.effect) {
            efx_.GenEffects(1, &v.effect);
            efx_.Effecti(v.effect, AL_EFFECT_TYPE, AL_EFFECT_DISTORTION);
            efx_.GenSlots(1, &v.slot);
            efx_.GenFilters(1, &v.filter);
            // A distortion filter replaces the dry sound: mute the direct path, send all to the effect.
            efx_.Filteri(v.filter, AL_FILTER_TYPE, AL_FILTER_LOWPASS);
            efx_.Filterf(v.filter, AL_LOWPASS_GAIN, 0.0f);
            efx_.Filterf(v.filter, AL_LOWPASS_GAINHF, 0.0f);
        }
        efx_.Effectf(v.effect, AL_DISTORTION_EDGE, std::clamp(level, 0.0f, 1.0f));
        efx_.Effectf(v.effect, AL_DISTORTION_GAIN, 1.0f);
        // As with the reverb, the slot takes a copy, so the effect is attached again after each
        // change of level.
        efx_.Sloti(v.slot, AL_EFFECTSLOT_EFFECT, static_cast<ALint>(v.effect));
        alSource3i(v.source, AL_AUXILIARY_SEND_FILTER, static_cast<ALint>(v.slot), 0, AL_FILTER_NULL);
        alSourcei(v.source, AL_DIRECT_FILTER, static_cast<ALint>(v.filter));
    }

    // Detaches the source from slots, filter and buffer before deleting anything, as OpenAL will
    // not delete a slot in use. The shared reverb slot is only disconnected, not deleted.
    void Release(Voice& v) {
        alSourceStop(v.source);
        if (v.reverb) alSource3i(v.source, AL_AUXILIARY_SEND_FILTER, AL_EFFECTSLOT_NULL, 1, AL_FILTER_NULL);
        alSourcei(v.source, AL_BUFFER, 0);
        if (v.effect) {
            alSource3i(v.source, AL_AUXILIARY_SEND_FILTER, AL_EFFECTSLOT_NULL, 0, AL_FILTER_NULL);
            alSourcei(v.source, AL_DIRECT_FILTER, AL_FILTER_NULL);
            efx_.DeleteSlots(1, &v.slot);
            efx_.DeleteEffects(1, &v.effect);
            efx_.DeleteFilters(1, &v.filter);
        }
        alDeleteSources(1, &v.source);
    }

    ALCdevice* device_;
    ALCcontext* context_;
    LPALCRENDERSAMPLESSOFT render_;
    bool loopback_;
    std::string description_;
    Efx efx_;
    ALuint reverbEffect_ = 0, reverbSlot_ = 0;
    ReverbParams reverb_;
    std::unordered_map<int, Voice> voices_;
    std::unordered_map<std::int64_t, Buffer> buffers_;
    int nextVoice_ = 1;
    int buffersMade_ = 0;
    float pendingFrames_ = 0;
    std::vector<float> scratch_;
};

// Returns null when the extension, one of its functions or the format is lacking; each failure
// after opening closes the device again.
std::unique_ptr<AudioDevice> OpenLoopback() {
    if (Withheld("loopback") || !alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        Debug::Log("Audio: this OpenAL has no loopback device (ALC_SOFT_loopback); nothing renders into memory.");
        return nullptr;
    }
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!open || !supported || !render) return nullptr;
    ALCdevice* device = open(nullptr);
    if (!device) return nullptr;
    // A loopback context has no hardware to take a format from, so it must be given one. Stereo
    // float matches the two floats per frame that Advance and Render allocate, and the final 0
    // ends the list.
    ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT,
                      ALC_STEREO_SOFT,
                      ALC_FORMAT_TYPE_SOFT,
                      ALC_FLOAT_SOFT,
                      ALC_FREQUENCY,
                      LoopbackRate,
                      ALC_MAX_AUXILIARY_SENDS,
                      2,
                      0};
    if (!supported(device, LoopbackRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
        alcCloseDevice(device);
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, attrs);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    return std::make_unique<OpenAlDevice>(device, context, render, "OpenAL Soft loopback, 48 kHz stereo");
}

}  // namespace

// Falls back to the loopback device when no real output can be opened, so a caller that wanted
// sound may get one that renders only into memory. Returns null if that fails too.
std::unique_ptr<AudioDevice> OpenOpenAlDevice(bool preferLoopback) {
    if (!preferLoopback) {
        if (ALCdevice* device = alcOpenDevice(nullptr)) {
            // Two effect sends per source: its distortion and the room's reverb.
            const ALCint attrs[] = {ALC_MAX_AUXILIARY_SENDS, 2, 0};
            ALCcontext* context = alcCreateContext(device, attrs);
            // An OpenAL without effects (the browser's) may refuse the sends; play without them.
            if (!context) context = alcCreateContext(device, nullptr);
            // The context must be current before the constructor runs, which loads the EFX
            // functions and sets the distance model on it.
            if (context && alcMakeContextCurrent(context)) {
                const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
                return std::make_unique<OpenAlDevice>(
                    device, context, nullptr, std::string("OpenAL Soft on ") + (name ? name : "default output"));
            }
            if (context) alcDestroyContext(context);
            alcCloseDevice(device);
        }
    }
    return OpenLoopback();
}

}  // namespace engine
