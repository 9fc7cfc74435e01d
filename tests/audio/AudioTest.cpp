#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/WavCapture.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// Mono at 48000 samples per second. A sine's RMS is its amplitude divided by the square root of 2,
// so the default 0.5 gives about 0.354.
AudioClip* Sine(float seconds, float hz = 440.0f, float amplitude = 0.5f) {
    const int rate = 48000;
    std::vector<float> s(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < s.size(); ++i) s[i] = amplitude * std::sin(2.0f * 3.14159265f * hz * i / rate);
    return AudioClip::Create("sine", std::move(s), 1, rate);
}

// Sums in double so that thousands of small squares keep their precision. Both output channels go
// into one figure, and an empty buffer counts as silence.
float Rms(const std::vector<float>& v) {
    double sum = 0;
    for (float x : v) sum += double(x) * x;
    return v.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / v.size()));
}

// Sets an environment variable for the length of a test.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

std::size_t LinesContaining(const CaptureLogSink& log, std::string_view part) {
    std::size_t n = 0;
    for (const auto& line : log.Lines()) n += line.message.find(part) != std::string::npos;
    return n;
}

// Level of one frequency in the left channel of interleaved stereo at 48 kHz.
double LevelAt(const std::vector<float>& v, float hz) {
    double re = 0, im = 0;
    for (size_t i = 0; i < v.size(); i += 2) {
        double ph = 2.0 * 3.14159265358979 * hz * (i / 2) / 48000.0;
        re += v[i] * std::cos(ph);
        im += v[i] * std::sin(ph);
    }
    return std::sqrt(re * re + im * im);
}

// Every test renders through OpenAL's loopback device and reads the samples; a platform whose
// OpenAL has none skips them.
class AudioTest : public murel::test::WorldTest {
protected:
    AudioSystem* audio = nullptr;
    void SetUp() override {
        auto device = OpenOpenAlDevice(true);
        if (!device) GTEST_SKIP() << "this OpenAL has no loopback device, and these tests read what it renders";
        audio = &AudioSystem::Of(world());
        audio->UseDevice(std::move(device));
    }
    AudioSource* Source(AudioClip* clip) {
        auto* s = GameObject::Create("speaker")->AddComponent<AudioSource>();
        s->playOnAwake = false;
        s->clip = clip;
        return s;
    }
    float Loudness() { return Rms(audio->Device().Render(4800)); }
};

}  // namespace

TEST_F(AudioTest, APlayingSourceSoundsUntilItsClipEnds) {
    auto* s = Source(Sine(0.25f));
    EXPECT_LT(Loudness(), 1e-4f);
    s->Play();
    Step();
    EXPECT_TRUE(s->isPlaying());
    Loudness();  // past the fade-in
    // A flat mono source lands on both ears, each below the clip's own RMS of 0.354 by the pan law.
    float level = Loudness();
    EXPECT_GT(level, 0.15f);
    EXPECT_LT(level, 0.36f);
    // 20 steps of 0.02 s are 0.4 s, longer than the 0.25 s clip.
    Step(20, 0.02f);  // past the clip's end
    EXPECT_FALSE(s->isPlaying());
    EXPECT_LT(Loudness(), 1e-4f);
}

TEST_F(AudioTest, MixerDecibelsListenerVolumeMuteAndPauseScaleTheOutput) {
    AudioMixer mixer("Master");
    AudioMixerGroup* master = mixer.AddGroup("Master", nullptr, "MasterVolume");
    // SFX hangs below Master, so a sound sent to it is scaled by both groups' volumes.
    AudioMixerGroup* sfx = mixer.AddGroup("SFX", master, "SFXVolume");
    auto* s = Source(Sine(5.0f));
    s->loop = true;
    s->outputAudioMixerGroup = sfx;
    s->Play();
    Step();
    float full = Loudness();
    ASSERT_GT(full, 0.1f);

    // Decibels become amplitude as 10^(dB / 20): -6.0206 / 20 = -0.301, which gives 0.5.
    EXPECT_TRUE(mixer.SetFloat("SFXVolume", -6.0206f));  // half amplitude
    Step();
    EXPECT_NEAR(Loudness() / full, 0.5f, 0.03f);
    // -80 dB is a factor of 0.0001, which brings the already halved signal below the silence
    // limit.
    EXPECT_TRUE(mixer.SetFloat("MasterVolume", -80.0f));
    Step();
    EXPECT_LT(Loudness(), 1e-4f);
    // A name that no group exposes is refused by the return value, not by an exception.
    EXPECT_FALSE(mixer.SetFloat("NotExposed", 0.0f));
    float db = 1;
    EXPECT_TRUE(mixer.GetFloat("SFXVolume", db));
    EXPECT_NEAR(db, -6.0206f, 1e-4f);
    // Both groups go back to 0 dB, a factor of 1, so that the following ratios against `full`
    // measure one control at a time.
    mixer.SetFloat("MasterVolume", 0.0f);
    mixer.SetFloat("SFXVolume", 0.0f);

    AudioListener::SetVolume(0.25f);
    Step();
    EXPECT_NEAR(Loudness() / full, 0.25f, 0.03f);
    // The listener's volume is static, so leaving it at 0.25 would affect the checks below.
    AudioListener::SetVolume(1.0f);
    s->mute = true;
    Step();
    EXPECT_LT(Loudness(), 1e-4f);
    s->mute = false;
    s->Pause();
    Step();
    EXPECT_LT(Loudness(), 1e-4f);
    s->UnPause();
    Step();
    EXPECT_NEAR(Loudness() / full, 1.0f, 0.05f);
    s->gameObject()->SetActive(false);  // disabling stops it
    Step();
    EXPECT_LT(Loudness(), 1e-4f);
}

TEST_F(AudioTest, DistortionReshapesTheWave) {
    if (!audio->Device().HasEffects()) GTEST_SKIP() << "this OpenAL device has no effects extension";
    auto* s = Source(Sine(5.0f, 220.0f, 0.3f));
    s->loop = true;
    s->Play();
    Step();
    auto clean = audio->Device().Render(4800);
    s->gameObject()->AddComponent<AudioDistortionFilter>()->distortionLevel = 0.9f;
    Step();
    audio->Device().Render(4800);  // let the effect settle
    auto dirty = audio->Device().Render(4800);
    // Distortion adds harmonics: measure the third harmonic against the fundamental.
    ASSERT_GT(Rms(dirty), 0.01f);
    double cleanRatio = LevelAt(clean, 660) / LevelAt(clean, 220);
    double dirtyRatio = LevelAt(dirty, 660) / LevelAt(dirty, 220);
    EXPECT_LT(cleanRatio, 0.01);
    EXPECT_GT(dirtyRatio, 0.05);
}

TEST_F(AudioTest, WithoutEffectsDistortedAndReverberantSoundsPlayPlainAndTheLogSaysSoOnce) {
    ScopedEnv without("MUREL_AUDIO_WITHOUT", "efx");
    tw.Log().Clear();
    auto device = OpenOpenAlDevice(true);
    ASSERT_TRUE(device);
    EXPECT_FALSE(device->HasEffects());
    audio->UseDevice(std::move(device));
    GameObject::Create("room")->AddComponent<AudioReverbZone>();
    auto* s = Source(Sine(5.0f, 220.0f, 0.3f));
    s->loop = true;
    s->spatialBlend = 1.0f;
    s->gameObject()->AddComponent<AudioDistortionFilter>()->distortionLevel = 0.9f;
    auto* other = Source(Sine(5.0f, 220.0f, 0.3f));
    other->gameObject()->AddComponent<AudioDistortionFilter>()->distortionLevel = 0.5f;
    s->Play();
    Step(3);
    audio->Device().Render(4800);
    auto out = audio->Device().Render(4800);
    // Heard, and with no harmonics: the distortion's muted direct path is not taken either.
    EXPECT_GT(Rms(out), 0.05f);
    EXPECT_LT(LevelAt(out, 660) / LevelAt(out, 220), 0.01);
    EXPECT_EQ(LinesContaining(tw.Log(), "no EFX effects"), 1u);
}

TEST_F(AudioTest, OneShotsLayerOnTopAndSpatialSoundsFadeWithDistance) {
    auto* s = Source(Sine(1.0f));
    // The one-shot brings its own clip, separate from the source's one-second clip.
    s->PlayOneShot(Sine(0.1f), 1.0f);
    Step();
    EXPECT_GT(Loudness(), 0.1f);
    EXPECT_FALSE(s->isPlaying());  // the main clip was never started

    auto* far = Source(Sine(5.0f));
    // A blend of 1 makes the source fully spatial. Both distances tried, 2 and 15, lie between
    // minDistance and maxDistance, where the level depends on distance.
    far->spatialBlend = 1.0f;
    far->minDistance = 1.0f;
    far->maxDistance = 20.0f;
    far->loop = true;
    far->transform()->SetPosition({0, 0, 2});
    far->Play();
    Step(10);
    float nearLevel = Loudness();
    far->transform()->SetPosition({0, 0, 15});
    Step();
    float farLevel = Loudness();
    EXPECT_GT(nearLevel, 0.05f);
    EXPECT_LT(farLevel, nearLevel * 0.6f);
}

TEST(AudioWithoutLoopbackTest, TheGameRunsSilentWhereLoopbackWasAskedForAndTheLogSaysSo) {
    ScopedEnv mode("MUREL_AUDIO", "loopback");
    ScopedEnv without("MUREL_AUDIO_WITHOUT", "efx,loopback");
    murel::test::TestWorld tw;
    AudioSystem& audio = AudioSystem::Of(tw.world());
    EXPECT_FALSE(audio.Device().RendersToMemory());
    auto* s = GameObject::Create("speaker")->AddComponent<AudioSource>();
    s->clip = Sine(0.1f);
    s->Play();
    tw.Step();
    EXPECT_TRUE(s->isPlaying());  // the clocks still run
    tw.Step(10);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(LinesContaining(tw.Log(), "no loopback device"), 1u);
    EXPECT_TRUE(tw.Errors().empty());
}

TEST(AudioClipTest, ReadsWaveFilesAndRejectsOthersClearly) {
    // A 16-bit mono file of four samples.
    std::vector<std::uint8_t> wav = {'R', 'I', 'F', 'F',  44, 0, 0, 0, 'W',  'A', 'V',  'E',  'f',
                                     'm', 't', ' ', 16,   0,  0, 0, 1, 0,    1,   0,    0x80, 0xBB,
                                     0,   0,   0,   0x77, 1,  0, 2, 0, 16,   0,   'd',  'a',  't',
                                     'a', 8,   0,   0,    0,  0, 0, 0, 0x40, 0,   0xC0, 0xFF, 0x7F};
    auto clip = AudioClip::FromWav("beep", wav);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->frequency(), 48000);
    ASSERT_EQ(clip->samples(), 4);
    EXPECT_FLOAT_EQ(clip->Samples()[1], 0.5f);
    EXPECT_FLOAT_EQ(clip->Samples()[2], -0.5f);
    std::vector<std::uint8_t> junk = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' '};
    try {
        AudioClip::FromWav("movie", junk);
        FAIL();
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "'movie' is not a playable WAVE file: no RIFF/WAVE header");
    }
    // A data chunk that claims more bytes than the file has is read as far as it goes.
    wav[40] = 0xFF;
    EXPECT_EQ(AudioClip::FromWav("short", wav)->samples(), 4);
}

namespace {

struct Ears {
    float left = 0, right = 0;
};
Ears EarsOf(const std::vector<float>& stereo) {
    double l = 0, r = 0;
    for (size_t i = 0; i + 1 < stereo.size(); i += 2)
        l += double(stereo[i]) * stereo[i], r += double(stereo[i + 1]) * stereo[i + 1];
    const double n = std::max<size_t>(stereo.size() / 2, 1);
    return {static_cast<float>(std::sqrt(l / n)), static_cast<float>(std::sqrt(r / n))};
}

}  // namespace

// The player hears through a listener at the origin looking along +z; each case places a looping
// world-placed source and measures both channels of the loopback output.
TEST_F(AudioTest, PlacedSourcesAreHeardFromTheirSideAndFadeWithDistance) {
    GameObject::Create("ears")->AddComponent<AudioListener>();
    auto* s = Source(Sine(2.0f, 300.0f));
    s->spatialBlend = 1.0f;
    s->minDistance = 1.0f;
    s->maxDistance = 30.0f;
    s->loop = true;
    s->Play();
    auto at = [&](Vector3 p) {
        s->transform()->SetPosition(p);
        Step(3);
        Loudness();  // let the gains settle
        return EarsOf(audio->Device().Render(4800));
    };
    const Ears left = at({-3, 0, 0}), right = at({3, 0, 0}), ahead = at({0, 0, 3}), far = at({0, 0, 15}),
               below = at({0, -3, 0}), farBelow = at({0, -15, 0});
    EXPECT_GT(left.left, 2.0f * left.right) << "a source on the left is louder in the left ear";
    EXPECT_GT(right.right, 2.0f * right.left) << "a source on the right is louder in the right ear";
    EXPECT_NEAR(ahead.left, ahead.right, 0.1f * ahead.left) << "a source ahead is centred";
    EXPECT_LT(far.left + far.right, 0.6f * (ahead.left + ahead.right)) << "a farther source is quieter";
    // Straight below (the monster under the player on the ladder): centred, fading with distance
    // as any other direction does.
    EXPECT_GT(below.left + below.right, 0.02f);
    EXPECT_NEAR(below.left, below.right, 0.15f * below.left);
    EXPECT_LT(farBelow.left + farBelow.right, 0.6f * (below.left + below.right));
}

// A room's reverb leaves a tail after the sound stops while the listener stands in the zone,
// and none once the listener has left it.
TEST_F(AudioTest, ReverbRingsOnOnlyInsideItsZone) {
    if (!audio->Device().HasEffects()) GTEST_SKIP() << "this OpenAL device has no effects extension";
    auto* ears = GameObject::Create("ears");
    ears->AddComponent<AudioListener>();
    auto* zone = GameObject::Create("room")->AddComponent<AudioReverbZone>();
    zone->minDistance = 5.0f;
    zone->maxDistance = 6.0f;
    zone->decayTime = 3.0f;
    auto tailAfterBurst = [&](Vector3 listener) {
        ears->transform()->SetPosition(listener);
        auto* s = Source(Sine(0.3f, 500.0f));
        s->spatialBlend = 1.0f;
        s->maxDistance = 100.0f;
        s->transform()->SetPosition(listener + Vector3(0, 0, 2));
        s->Play();
        Step();
        audio->Device().Render(14400);  // the burst plays out
        EXPECT_FALSE(s->isPlaying());
        const float tail = Rms(audio->Device().Render(4800));
        audio->Device().Render(48000 * 4);  // let any tail die before the next case
        return tail;
    };
    const float inside = tailAfterBurst({0, 0, 0});
    const float outside = tailAfterBurst({50, 0, 0});
    EXPECT_GT(inside, 1e-3f);
    EXPECT_LT(outside, 1e-4f);
}

TEST(WavCaptureTest, KeepsTheMixAndEachScenesCuePoint) {
    const auto file = std::filesystem::path(::testing::TempDir()) / "mix.wav";
    std::vector<float> block(2 * 100);
    for (size_t i = 0; i < block.size(); ++i) block[i] = (i % 2 ? -1.0f : 1.0f) * (i / 2) / 100.0f;
    block[1] = 1.5f;  // an over stays an over in a float file
    {
        WavCapture capture(file);
        capture.Mark("Loading");
        capture.Mark("MainMenu");  // replaced the first before any sound: one cue at 0
        capture.Write(block.data(), 100);
        capture.Mark("Forest");
        capture.Write(block.data(), 100);
        capture.Write(block.data(), 50);
    }
    const CapturedAudio read = ReadCapturedAudio(file);
    EXPECT_EQ(read.rate, 48000);
    EXPECT_EQ(read.channels, 2);
    ASSERT_EQ(read.samples.size(), 2u * 250);
    EXPECT_EQ(read.samples[1], 1.5f);
    EXPECT_EQ(read.samples[2 * 100 + 7], block[7]);
    EXPECT_EQ(read.samples[2 * 200 + 99], block[99]);
    ASSERT_EQ(read.markers.size(), 2u);
    EXPECT_EQ(read.markers[0].frame, 0);
    EXPECT_EQ(read.markers[0].label, "MainMenu");
    EXPECT_EQ(read.markers[1].frame, 100);
    EXPECT_EQ(read.markers[1].label, "Forest");
    // The same file is one the game's own clip reader takes.
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(AudioClip::FromWav("mix", bytes)->Samples().size(), 2u * 250);
    std::filesystem::remove(file);
    EXPECT_THROW(WavCapture(std::filesystem::path(::testing::TempDir()) / "no-such-folder" / "x.wav"),
                 std::runtime_error);
}

// Start listeners are called in place: one that removes itself and adds another while it runs
// is not called again, and the one it added hears only the later starts.
TEST_F(AudioTest, StartListenersMayRemoveThemselvesAndAddOthersWhileCalled) {
    auto* s = Source(Sine(0.1f));
    std::vector<std::string> heard;
    int added = 0;
    int self = 0;
    self = AudioSource::AddStartListener([&](AudioSource&, AudioClip&) {
        heard.push_back("first");
        AudioSource::RemoveStartListener(self);
        added = AudioSource::AddStartListener([&](AudioSource&, AudioClip&) { heard.push_back("added"); });
    });
    const int kept = AudioSource::AddStartListener([&](AudioSource&, AudioClip&) { heard.push_back("kept"); });
    s->Play();
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "kept"}));
    heard.clear();
    s->Play();
    EXPECT_EQ(heard, (std::vector<std::string>{"kept", "added"}));
    AudioSource::RemoveStartListener(kept);
    AudioSource::RemoveStartListener(added);
    heard.clear();
    s->Play();
    EXPECT_TRUE(heard.empty());
}
