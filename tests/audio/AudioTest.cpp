/*
 * Plays generated sine waves through the audio system and measures the rendered samples instead of
 * listening to a sound card. The fixture gives the world's AudioSystem a loopback device; a test
 * then changes a source, mixer or listener, calls Step to bring the change to the device, and
 * renders. Loudness is compared as RMS, mostly relative to a level measured earlier in the same
 * test, so that the pan law cancels out. The last test reads WAVE data from memory and needs no
 * device.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSystem.h"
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

// Every test renders through OpenAL's loopback device and reads the samples.
class AudioTest : public murel::test::WorldTest {
protected:
    AudioSystem* audio = nullptr;
    void SetUp() override {
        auto device = OpenOpenAlDevice(true);
        ASSERT_TRUE(device) << "OpenAL Soft loopback is not available";
        audio = &AudioSystem::Of(world());
        audio->UseDevice(std::move(device));
    }
    AudioSource* Source(AudioClip* clip) {
        auto* s = GameObject::Create("speaker")->AddComponent<AudioSource>();
        // Turned off so that a test hears nothing before it calls Play itself.
        s->playOnAwake = false;
        s->clip = clip;
        return s;
    }
    // Each call renders the next stretch of output and so moves the device on: calling it twice
    // measures two different stretches, and calling it without using the result skips one.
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
    // The tone is 220 Hz, which puts its third harmonic at 660 Hz, the two frequencies compared
    // below.
    auto* s = Source(Sine(5.0f, 220.0f, 0.3f));
    s->loop = true;
    s->Play();
    Step();
    auto clean = audio->Device().Render(4800);
    s->gameObject()->AddComponent<AudioDistortionFilter>()->distortionLevel = 0.9f;
    Step();
    audio->Device().Render(4800);  // let the effect settle
    auto dirty = audio->Device().Render(4800);
    // Distortion adds harmonics: measure the third harmonic against the fundamental (left channel).
    auto level = [](const std::vector<float>& v, float hz) {
        // Correlates the samples with a cosine and a sine of the wanted frequency, one term of a
        // Fourier transform. Taking the length of the pair makes the result independent of the
        // wave's phase. Samples are interleaved, so i moves by 2 and i / 2 is the time index.
        double re = 0, im = 0;
        for (size_t i = 0; i < v.size(); i += 2) {
            double ph = 2.0 * 3.14159265358979 * hz * (i / 2) / 48000.0;
            re += v[i] * std::cos(ph);
            im += v[i] * std::sin(ph);
        }
        return std::sqrt(re * re + im * im);
    };
    // Near silence would make the ratio below meaningless, so the test stops here in that case.
    ASSERT_GT(Rms(dirty), 0.01f);
    double cleanRatio = level(clean, 660) / level(clean, 220);
    double dirtyRatio = level(dirty, 660) / level(dirty, 220);
    EXPECT_LT(cleanRatio, 0.01);
    EXPECT_GT(dirtyRatio, 0.05);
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

TEST(AudioClipTest, ReadsWaveFilesAndRejectsOthersClearly) {
    // A 16-bit mono file of four samples.
    std::vector<std::uint8_t> wav = {'R', 'I', 'F', 'F', 44, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0,
                                     1, 0, 1, 0, 0x80, 0xBB, 0, 0, 0, 0x77, 1, 0, 2, 0, 16, 0,
                                     'd', 'a', 't', 'a', 8, 0, 0, 0, 0, 0, 0, 0x40, 0, 0xC0, 0xFF, 0x7F};
    auto clip = AudioClip::FromWav("beep", wav);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->frequency(), 48000);
    ASSERT_EQ(clip->samples(), 4);
    EXPECT_FLOAT_EQ(clip->Samples()[1], 0.5f);
    EXPECT_FLOAT_EQ(clip->Samples()[2], -0.5f);
    // Begins with RIFF like a wave file but names another form, so checking the first four bytes
    // alone would not be enough.
    std::vector<std::uint8_t> junk = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' '};
    try {
        AudioClip::FromWav("movie", junk);
        FAIL();
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "'movie' is not a playable WAVE file: no RIFF/WAVE header");
    }
    // A data chunk that claims more bytes than the file has is read as far as it goes.
    wav[40] = 0xFF;
    // The size field now claims 255 bytes, while the 8 present still give four 16-bit samples.
    EXPECT_EQ(AudioClip::FromWav("short", wav)->samples(), 4);
}
