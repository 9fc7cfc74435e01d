/*
 * Connects the audio components of one World to a sound device. The constructor picks the device
 * and hooks Update into the World's render step. Update places the listener, picks the reverb,
 * turns the flags left by sources into device calls and finally lets time pass. A registered
 * source has one lasting main voice plus a temporary voice for each one-shot. Voice numbers belong
 * to the device that made them, so changing the device means creating the voices anew.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/StartupTimeline.h"
#include "engine/core/Time.h"
#include "engine/data/Resources.h"

namespace engine {

AudioSystem::AudioSystem(World& world) : world_(world) {
    timeline::Scoped timed("audio set-up");
    // MUREL_AUDIO=loopback renders into memory even when a sound card exists (CI, recordings).
    const char* mode = std::getenv("MUREL_AUDIO");
    bool loopback = mode && std::string_view(mode) == "loopback";
    // Without a sound card or a sound server there is nothing to open; go straight to memory
    // rather than letting the sound library print its failures.
    std::error_code ec;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // Looks for a PulseAudio socket. Passing `ec` makes a failed lookup count as "not there"
    // instead of throwing.
    bool server = runtime && std::filesystem::exists(std::filesystem::path(runtime) / "pulse" / "native", ec);
#ifndef __EMSCRIPTEN__
    if (!std::filesystem::exists("/dev/snd", ec) && !server) loopback = true;
#endif  // a browser page always has Web Audio
    bool silent = mode && std::string_view(mode) == "silent";
    if (!silent) device_ = OpenOpenAlDevice(loopback);
    // Also catches an OpenAL that couldn't start, so the code below can use device_ without a null
    // check.
    if (!device_) device_ = OpenSilentDevice();
    // Unscaled time keeps sound running at real speed when game time is slowed or stopped. The
    // engine:: prefix is needed because the member function Time hides the class.
    handlerId_ = world_.AddRenderHandler([this] { Update(engine::Time::UnscaledDeltaTime()); });
    // Every clip loaded with a scene gets its device copy at once: converting one the first time
    // it plays would cost that frame a large allocation and a conversion pass.
    sceneLoadedId_ = world_.AddSceneLoadedHandler([this](Scene&) {
        for (AudioClip* clip : Resources::FindObjectsOfTypeAll<AudioClip>()) device_->Prepare(*clip);
    });
}

AudioSystem::~AudioSystem() {
    // The handlers capture `this`, so they must be gone before the system is.
    world_.RemoveHandler(handlerId_);
    world_.RemoveSceneLoadedHandler(sceneLoadedId_);
    for (auto& [s, v] : sources_) {
        device_->DestroyVoice(v.main);
        for (int o : v.oneShots) device_->DestroyVoice(o);
    }
}

// Swaps the output while sources exist; `device` must not be null. Old voices are destroyed on the
// old device first, as their numbers mean nothing to the new one. Running one-shots are cut, and
// sources still wanting to play begin their clip again from the start.
void AudioSystem::UseDevice(std::unique_ptr<AudioDevice> device) {
    for (auto& [s, v] : sources_) {
        device_->DestroyVoice(v.main);
        for (int o : v.oneShots) device_->DestroyVoice(o);
        v.oneShots.clear();
    }
    device_ = std::move(device);
    device_->CaptureTo(capture_);
    for (auto& [s, v] : sources_) {
        v.main = device_->CreateVoice();
        if (s->wantPlay_) s->restart_ = true;
    }
}

void AudioSystem::CaptureTo(AudioDevice::Sink sink) {
    // Kept here as well so that UseDevice can pass the sink on to a later device.
    capture_ = std::move(sink);
    device_->CaptureTo(capture_);
}

void AudioSystem::Register(AudioSource* s) {
    sources_[s].main = device_->CreateVoice();
    // order_ lets Update visit sources in the order they registered, whatever the order of the
    // pointer-keyed map.
    order_.push_back(s);
}

void AudioSystem::Unregister(AudioSource* s) {
    auto it = sources_.find(s);
    if (it == sources_.end()) return;
    device_->DestroyVoice(it->second.main);
    for (int o : it->second.oneShots) device_->DestroyVoice(o);
    sources_.erase(it);
    std::erase(order_, s);
}

void AudioSystem::SetGameMixer(AudioMixer* mixer, std::string defaultGroup) {
    gameMixer_ = mixer;
    defaultGroup_ = std::move(defaultGroup);
}

// The source's own group comes first, then the named group of the game mixer, then its default
// group. Null, also for an unknown name, means no group gain, which ParamsOf treats as 1.
AudioMixerGroup* AudioSystem::GroupOf(const AudioSource& s) const {
    if (s.outputAudioMixerGroup) return s.outputAudioMixerGroup.Get();
    if (!gameMixer_) return nullptr;
    return gameMixer_->FindGroup(s.outputGroupName.empty() ? std::string_view(defaultGroup_)
                                                           : std::string_view(s.outputGroupName));
}

VoiceParams AudioSystem::ParamsOf(const AudioSource& s, float volumeScale) const {
    VoiceParams p;
    AudioMixerGroup* g = GroupOf(s);
    float group = g ? g->Gain() : 1.0f;
    // Volume 0.8, scale 0.5 and a group at -20 dB give 0.8 x 0.5 x 0.1 = 0.04. A negative volume
    // counts as 0.
    p.gain = s.mute ? 0.0f : std::max(0.0f, s.volume) * volumeScale * group;
    p.pitch = s.pitch;
    p.loop = s.loop;
    p.spatial = s.spatialBlend > 0.0f;
    p.position = s.transform()->Position();
    // The blend doubles as the rolloff, so a source at 0.5 fades with distance less steeply than
    // one at 1.
    p.rolloff = math::Clamp01(s.spatialBlend);
    p.minDistance = std::max(s.minDistance, 0.01f);
    p.maxDistance = s.maxDistance;
    // Without an enabled filter, distortion keeps its default of -1, which switches the effect
    // off.
    if (auto* d = s.GetComponent<AudioDistortionFilter>(); d && d->isActiveAndEnabled())
        p.distortion = d->distortionLevel;
    return p;
}

void AudioSystem::Update(float realSeconds) {
    // The listener: the first enabled AudioListener, else the world origin looking forward.
    Vector3 pos(0.0f), fwd = math::Forward, up = math::Up;
    if (auto listeners = world_.LiveComponents<AudioListener>(); !listeners.empty()) {
        const Transform* t = listeners[0]->transform();
        pos = t->Position();
        fwd = t->Forward();
        up = t->Up();
    }
    device_->SetListener(pos, fwd, up, listenerVolume);
    ReverbParams reverb;
    for (AudioReverbZone* z : world_.LiveComponents<AudioReverbZone>()) {
        float w = z->WeightAt(pos);
        // mix starts at 0 and holds the best weight so far, so zones out of range are passed over
        // and the first of two equal zones wins.
        if (w <= reverb.mix) continue;
        reverb = {w, std::clamp(z->decayTime, 0.1f, 20.0f), math::Clamp01(z->reflections), math::Clamp01(z->diffusion)};
    }
    device_->SetReverb(reverb);
    for (AudioSource* s : order_) {
        SourceVoices& v = sources_[s];
        bool live = s->isActiveAndEnabled();
        if (s->restart_) {
            // Cleared even if the source is inactive or has no clip, so such a Play is dropped and
            // doesn't fire later.
            s->restart_ = false;
            if (live && s->clip) device_->Start(v.main, *s->clip, 0.0f);
        }
        for (auto& [clip, scale] : s->oneShots_) {
            if (!live || !clip) continue;
            int voice = device_->CreateVoice();
            VoiceParams p = ParamsOf(*s, scale);
            // A looping one-shot would never finish, and its voice would never be released below.
            p.loop = false;
            // The only parameter update a one-shot gets: later changes to the source's volume or
            // position don't reach it, though pausing does.
            device_->Update(voice, p);
            device_->Start(voice, *clip, 0.0f);
            v.oneShots.push_back(voice);
        }
        s->oneShots_.clear();
        VoiceParams p = ParamsOf(*s, 1.0f);
        device_->Update(v.main, p);
        bool paused = s->paused_ || listenerPaused;
        device_->SetPaused(v.main, paused);
        for (int o : v.oneShots) device_->SetPaused(o, paused);
        // Finished one-shots give their voices back here. Destroying inside the test is fine
        // because erase_if tests an element exactly once.
        std::erase_if(v.oneShots, [&](int o) {
            if (device_->IsPlaying(o)) return false;
            device_->DestroyVoice(o);
            return true;
        });
        // Once the main clip has ended the wish to play is dropped; otherwise UseDevice would
        // start a finished sound again.
        if (s->wantPlay_ && !device_->IsPlaying(v.main) && !s->restart_) s->wantPlay_ = false;
    }
    // Comes last so that a device rendering to memory produces this frame's sound with the
    // settings just made.
    device_->Advance(realSeconds);
}

void AudioSystem::Stop(AudioSource* s) {
    auto it = sources_.find(s);
    if (it == sources_.end()) return;
    // The main voice is only stopped, since the source uses it again at the next Play. One-shot
    // voices are destroyed because Update creates new ones.
    device_->Stop(it->second.main);
    for (int o : it->second.oneShots) device_->DestroyVoice(o);
    it->second.oneShots.clear();
}

bool AudioSystem::IsPlaying(const AudioSource* s) const {
    auto it = sources_.find(const_cast<AudioSource*>(s));
    if (it == sources_.end()) return false;
    // A pending restart_ counts as playing, which covers the time between Play and the next
    // Update.
    return s->restart_ || device_->IsPlaying(it->second.main);
}

float AudioSystem::Time(const AudioSource* s) const {
    auto it = sources_.find(const_cast<AudioSource*>(s));
    return it == sources_.end() ? 0.0f : device_->Offset(it->second.main);
}

}  // namespace engine
