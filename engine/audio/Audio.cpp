/*
 * Holds the game-facing side of sound: WAVE decoding, mixer gains, source controls, start
 * listeners and listener settings. Sources mostly don't touch the device themselves. Play, Pause
 * and PlayOneShot leave flags and queued clips on the source, and AudioSystem picks them up in its
 * next Update; Stop also reaches the system at once. A source registers with its World's system
 * when attached and leaves it in its destructor. Start listeners are shared by all sources and are
 * called straight from Play and PlayOneShot, before any sound is heard.
 */
#include "engine/audio/Audio.h"

#include <cmath>
#include <cstring>
#include <deque>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Resources.h"

namespace engine {

// ---------------------------------------------------------------- clips

AudioClip::AudioClip(std::string name, std::vector<float> samples, int channels, int frequency)
    : Object(std::move(name)), samples_(std::move(samples)), channels_(channels), frequency_(frequency) {}

namespace {
// Little-endian reads that work at any alignment: bytes 80 BB 00 00 give 48000. The top byte is
// widened to unsigned first because shifting it as an int could reach the sign bit.
std::uint32_t U32(const std::uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
}  // namespace

AudioClip* AudioClip::Create(std::string name, std::vector<float> samples, int channels, int frequency) {
    return static_cast<AudioClip*>(
        Resources::Adopt(std::make_unique<AudioClip>(std::move(name), std::move(samples), channels, frequency)));
}

// Walks the chunks once, remembering the format and where the data lies, and converts only after
// the loop, so the two chunks may come in either order. Unknown chunks are skipped. Whatever the
// sample format, the result is interleaved floats.
std::unique_ptr<AudioClip> AudioClip::FromWav(std::string name, const std::vector<std::uint8_t>& b) {
    auto fail = [&](const char* why) { return Error(fmt::format("'{}' is not a playable WAVE file: {}", name, why)); };
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        throw fail("no RIFF/WAVE header");
    int format = 0, channels = 0, rate = 0, bits = 0;
    const std::uint8_t* data = nullptr;
    std::size_t dataSize = 0;
    std::size_t pos = 12;
    // A chunk needs its 8-byte header to be complete; fewer trailing bytes are ignored.
    while (pos + 8 <= b.size()) {
        std::uint32_t size = U32(b.data() + pos + 4);
        const std::uint8_t* body = b.data() + pos + 8;
        std::size_t left = b.size() - pos - 8;
        if (size > left) size = static_cast<std::uint32_t>(left);  // a truncated last chunk: take what is there
        if (std::memcmp(b.data() + pos, "fmt ", 4) == 0) {
            // The fields read below reach up to byte 16 of the chunk body.
            if (size < 16) throw fail("short format chunk");
            format = U16(body);
            channels = U16(body + 2);
            rate = static_cast<int>(U32(body + 4));
            bits = U16(body + 14);
            if (format == 0xFFFE && size >= 26) format = U16(body + 24);  // extensible: the sub-format
        } else if (std::memcmp(b.data() + pos, "data", 4) == 0) {
            data = body;
            dataSize = size;
        }
        // Chunks are padded to an even length that the size field leaves out: a 5-byte body moves
        // pos by 8 + 5 + 1 = 14.
        pos += 8 + size + (size & 1);
    }
    // Zero stands for "not read yet", so this check must come before the range checks to give the
    // right message.
    if (!channels || !rate) throw fail("no format chunk");
    if (!data) throw fail("no data chunk");
    if (channels < 1 || channels > 2) throw fail("only mono and stereo are supported");
    // A stored rate too large for int turns negative in the cast above and is refused here as
    // well.
    if (rate < 1000 || rate > 384000) throw fail("unsupported sample rate");
    bool pcm = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    bool flt = format == 3 && bits == 32;
    if (!pcm && !flt) throw fail("unsupported sample format");
    const std::size_t width = static_cast<std::size_t>(bits / 8);
    const std::size_t count = dataSize / width;
    // Drops an incomplete last frame. 10 bytes of 16-bit stereo make 5 samples, of which 4 are
    // kept, so the clip always ends on a full left/right pair.
    std::vector<float> samples(count - count % static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const std::uint8_t* s = data + i * width;
        float v = 0;
        if (flt) {
            // The bits are copied, not converted, since the file already holds a float. Such
            // samples aren't clamped to [-1, 1].
            std::uint32_t u = U32(s);
            std::memcpy(&v, &u, 4);
        } else if (bits == 8) {
            // 8-bit WAVE samples are unsigned with silence at 128, unlike the wider formats: 192
            // becomes 64 / 128 = 0.5.
            v = (static_cast<int>(s[0]) - 128) / 128.0f;
        } else if (bits == 16) {
            v = static_cast<std::int16_t>(U16(s)) / 32768.0f;
        } else if (bits == 24) {
            // The three bytes go into the top of the int so that the arithmetic shift back by 8
            // extends the sign. Bytes 00 00 C0 become -4194304, which gives -0.5.
            std::int32_t x = (s[0] << 8) | (s[1] << 16) | (s[2] << 24);
            v = static_cast<float>(x >> 8) / 8388608.0f;
        } else {
            v = static_cast<float>(static_cast<std::int32_t>(U32(s))) / 2147483648.0f;
        }
        samples[i] = v;
    }
    return std::make_unique<AudioClip>(std::move(name), std::move(samples), channels, rate);
}

// ---------------------------------------------------------------- mixer

float DecibelsToLinear(float db) { return db <= -80.0f ? 0.0f : std::pow(10.0f, db / 20.0f); }

// Multiplies the gains from this group up to the one without a parent. Two groups at -20 dB give
// 0.1 x 0.1 = 0.01. db starts again at 0 for each group because GetFloat leaves it alone when the
// name isn't exposed, and such a group then passes sound unchanged.
float AudioMixerGroup::Gain() const {
    float g = 1.0f;
    for (const AudioMixerGroup* grp = this; grp; grp = grp->parent_) {
        float db = 0.0f;
        if (!grp->volumeParameter_.empty() && grp->mixer_) grp->mixer_->GetFloat(grp->volumeParameter_, db);
        g *= DecibelsToLinear(db);
    }
    return g;
}

AudioMixerGroup* AudioMixer::AddGroup(std::string name, AudioMixerGroup* parent, std::string volumeParameter) {
    // Groups may share a parameter. A name already exposed keeps its current value instead of
    // being reset to 0 dB.
    if (!volumeParameter.empty() && !parameters_.count(volumeParameter)) {
        parameters_[volumeParameter] = 0.0f;
        defaults_[volumeParameter] = 0.0f;
    }
    groups_.push_back(std::make_unique<AudioMixerGroup>(std::move(name), this, parent, std::move(volumeParameter)));
    // The pointer stays valid as more groups are added, because the vector moves only the owning
    // pointers and not the groups.
    return groups_.back().get();
}

// With duplicate names the group added first wins.
AudioMixerGroup* AudioMixer::FindGroup(std::string_view name) const {
    for (auto& g : groups_)
        if (g->Name() == name) return g.get();
    return nullptr;
}

bool AudioMixer::SetFloat(std::string_view name, float value) {
    auto it = parameters_.find(name);
    if (it == parameters_.end()) return false;
    it->second = value;
    return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& value) const {
    auto it = parameters_.find(name);
    if (it == parameters_.end()) return false;
    value = it->second;
    return true;
}

bool AudioMixer::ClearFloat(std::string_view name) {
    auto it = parameters_.find(name);
    if (it == parameters_.end()) return false;
    auto d = defaults_.find(name);
    it->second = d == defaults_.end() ? 0.0f : d->second;
    return true;
}

// ---------------------------------------------------------------- sources

namespace {
// The audio system of a source's own World, if that World made one.
AudioSystem* SystemOrNull(const Component& c) {
    World* w = c.world();
    return w ? w->FindExtension<AudioSystem>() : nullptr;
}
}  // namespace

// From here until the destructor the system holds a raw pointer to this source, so both ends must
// stay paired.
void AudioSource::OnAttached() { AudioSystem::Of(*world()).Register(this); }

AudioSource::~AudioSource() {
    if (auto* s = SystemOrNull(*this)) s->Unregister(this);
}

namespace {
// Listeners told when a source starts. Each start calls them in place, not on a copy: a deque
// keeps its elements where they are when a listener adds one, and removals made while listeners
// are being called only mark the entry (the listener may be the one running) and leave the list
// to be tidied once the calls are over.
struct StartListener {
    int id;
    std::function<void(AudioSource&, AudioClip&)> fn;
    bool removed = false;
};
struct StartListenerList {
    std::deque<StartListener> entries;
    int calling = 0;
    bool emptied = false;
};
StartListenerList& StartListeners() {
    static StartListenerList listeners;
    return listeners;
}
// Calls can nest, since a listener may itself start a source. The guard counts the depth and
// tidies the list only when the outermost call ends, also if a listener throws. As nothing is
// erased before that, the indices in the loop stay valid.
void TellStarted(AudioSource& source, AudioClip* clip) {
    if (!clip) return;
    auto& list = StartListeners();
    struct Calling {
        StartListenerList& list;
        explicit Calling(StartListenerList& l) : list(l) { ++list.calling; }
        ~Calling() {
            if (--list.calling == 0 && list.emptied) {
                std::erase_if(list.entries, [](const StartListener& entry) { return entry.removed; });
                list.emptied = false;
            }
        }
    } calling(list);
    // Listeners added by a listener wait for the next start.
    const std::size_t n = list.entries.size();
    for (std::size_t i = 0; i < n; ++i)
        if (!list.entries[i].removed) list.entries[i].fn(source, *clip);
}
}  // namespace

int AudioSource::AddStartListener(std::function<void(AudioSource&, AudioClip&)> listener) {
    // Ids start at 1 and aren't reused, so an old id can't remove a later listener.
    static int next = 0;
    StartListeners().entries.push_back({++next, std::move(listener)});
    return next;
}

void AudioSource::RemoveStartListener(int id) {
    auto& list = StartListeners();
    if (list.calling == 0) {
        std::erase_if(list.entries, [id](const StartListener& entry) { return entry.id == id; });
        return;
    }
    // A marked listener is skipped by calls still to come, even in the round now running.
    for (StartListener& entry : list.entries)
        if (entry.id == id) {
            entry.removed = true;
            list.emptied = true;
        }
}

// Listeners hear of the start before the flags are set, so a Stop made by a listener on this
// source is overridden. restart_ makes the next Update start the clip from 0, even if it was
// already playing.
void AudioSource::Play() {
    TellStarted(*this, clip.Get());
    wantPlay_ = true;
    paused_ = false;
    restart_ = true;
}

void AudioSource::Stop() {
    wantPlay_ = false;
    restart_ = false;
    paused_ = false;
    // Drops clips queued since the last Update; the system call below ends the one-shots that
    // already have voices.
    oneShots_.clear();
    if (auto* s = SystemOrNull(*this)) s->Stop(this);
}

void AudioSource::Pause() { paused_ = true; }
void AudioSource::UnPause() { paused_ = false; }

void AudioSource::PlayOneShot(AudioClip* c, float volumeScale) {
    if (!c) return;
    // The queue holds the clip until the next Update gives it a voice of its own. The main clip
    // and the paused flag are untouched.
    oneShots_.emplace_back(Ref<AudioClip>(c), volumeScale);
    TellStarted(*this, c);
}

// Tells about the main clip only, so a source playing just one-shots answers false. After Play it
// answers true at once, since the system counts a pending restart.
bool AudioSource::isPlaying() const {
    auto* s = SystemOrNull(*this);
    return s && !paused_ && s->IsPlaying(this);
}

float AudioSource::time() const {
    auto* s = SystemOrNull(*this);
    return s ? s->Time(this) : 0.0f;
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

// ---------------------------------------------------------------- listener

float AudioListener::volume() { return AudioSystem::Of(World::Current()).listenerVolume; }
// Acts on the current World's system, not on a particular listener component. The value reaches
// the device at the next Update.
void AudioListener::SetVolume(float v) { AudioSystem::Of(World::Current()).listenerVolume = math::Clamp01(v); }
bool AudioListener::pause() { return AudioSystem::Of(World::Current()).listenerPaused; }
void AudioListener::SetPause(bool p) { AudioSystem::Of(World::Current()).listenerPaused = p; }

// With the default distances 10 and 15, a listener 12 away gets 1 - 2 / 5 = 0.6. If the two
// distances are equal, one of the early returns applies at any distance, so the division never
// sees zero.
float AudioReverbZone::WeightAt(const Vector3& listener) const {
    float d = glm::length(listener - transform()->Position());
    if (d <= minDistance) return 1.0f;
    if (d >= maxDistance) return 0.0f;
    return 1.0f - (d - minDistance) / (maxDistance - minDistance);
}

}  // namespace engine
