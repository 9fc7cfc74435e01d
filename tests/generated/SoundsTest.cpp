// The clips the build synthesises: each is in the resource folder and sounds at a sane level; a
// footstep is heard through the loopback device until the effects slider silences it; interiors
// add reverb.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/sounds/SoundSources.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/GameObject.h"
#include "engine/data/Resources.h"
#include "menus/GameMixer.h"
#include "menus/OptionsMenuManager.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

float Peak(const std::vector<float>& v) {
    float m = 0;
    for (float x : v) m = std::max(m, std::abs(x));
    return m;
}
float Rms(const std::vector<float>& v, std::size_t from = 0) {
    double sum = 0;
    for (std::size_t i = from; i < v.size(); ++i) sum += double(v[i]) * v[i];
    return v.size() > from ? static_cast<float>(std::sqrt(sum / (v.size() - from))) : 0.0f;
}

class SoundsTest : public murel::test::WorldTest {
protected:
    AudioSystem* audio = nullptr;
    void SetUp() override {
        RegisterAudioTypes();
        auto device = OpenOpenAlDevice(true);
        if (!device) GTEST_SKIP() << "this OpenAL has no loopback device, and these tests read what it renders";
        audio = &AudioSystem::Of(world());
        audio->UseDevice(std::move(device));
        GameObject::Create("Ears")->AddComponent<AudioListener>();
    }
    AudioSource* Source(AudioClip* clip, AudioMixerGroup* group = nullptr) {
        auto* s = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        s->playOnAwake = false;
        s->clip = clip;
        s->outputAudioMixerGroup = group;
        return s;
    }
    // Plays the source and returns `seconds` of the stereo output from its start.
    std::vector<float> Hear(AudioSource* s, float seconds) {
        s->Play();
        Step();
        return audio->Device().Render(static_cast<int>(seconds * 48000));
    }
};

TEST_F(SoundsTest, EveryClipIsInTheResourceFolderAtASaneLevel) {
    for (const content::SoundSource& source : content::AllSoundSources()) {
        SCOPED_TRACE(source.path);
        AudioClip* clip = Resources::Load<AudioClip>(source.path);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->frequency(), source.rate);
        EXPECT_GT(clip->length(), 0.05f);
        EXPECT_LT(clip->length(), 20.0f);
        EXPECT_TRUE(
            std::all_of(clip->Samples().begin(), clip->Samples().end(), [](float s) { return std::isfinite(s); }));
        float peak = Peak(clip->Samples());
        EXPECT_GT(peak, 0.2f);
        EXPECT_LE(peak, 0.95f);
        if (source.loops) {
            // A seamless loop: the step from its end to its start is no bigger than its steps inside.
            const auto& s = clip->Samples();
            float largest = 0;
            for (std::size_t i = 1; i < s.size(); ++i) largest = std::max(largest, std::abs(s[i] - s[i - 1]));
            EXPECT_LE(std::abs(s.back() - s.front()), largest);
        }
    }
    // The same recipe gives the same samples.
    const auto first = content::AllSoundSources().front().build();
    EXPECT_EQ(first, content::AllSoundSources().front().build());
}

TEST_F(SoundsTest, AFootstepIsHeardUntilTheEffectsSliderSilencesIt) {
    AudioMixer* mixer = InstallGameMixer(world());
    AudioSource* step = Source(Resources::Load<AudioClip>("Sounds/Step1"), mixer->FindGroup("SFX"));
    ASSERT_NE(step->clip, nullptr);
    std::vector<float> heard = Hear(step, 0.4f);
    EXPECT_GT(Peak(heard), 0.1f);
    EXPECT_LE(Peak(heard), 1.0f);
    EXPECT_GT(Rms(heard), 0.01f);
    // The options screen maps its slider through decibels; at 0 the group is silent.
    ASSERT_TRUE(mixer->SetFloat("SFXVolume", OptionsMenuManager::LinearToDecibels(0.0f)));
    EXPECT_LT(Peak(Hear(step, 0.4f)), 1e-4f);
    // Sources that name no group object play through the game mixer: effects by default, or
    // the group they name. Music is a group of its own: it still plays.
    AudioSource* unnamed = Source(Resources::Load<AudioClip>("Sounds/Step2"));
    EXPECT_LT(Peak(Hear(unnamed, 0.4f)), 1e-4f);
    AudioSource* music = Source(Resources::Load<AudioClip>("Sounds/MenuMusic"));
    music->outputGroupName = "Music";
    EXPECT_GT(Peak(Hear(music, 1.0f)), 0.05f);
}

TEST_F(SoundsTest, AReverbZoneAddsATailAroundTheListener) {
    // A 10 ms click 2 m away: dry, nothing is left 150 ms later; inside a zone, the room rings on.
    std::vector<float> click(static_cast<std::size_t>(0.01f * 48000));
    for (std::size_t i = 0; i < click.size(); ++i) click[i] = (i % 24 < 12 ? 0.8f : -0.8f);
    AudioSource* s = Source(AudioClip::Create("click", click, 1, 48000));
    s->spatialBlend = 1.0f;
    s->transform()->SetPosition({0, 0, 2});
    const std::size_t tail = static_cast<std::size_t>(0.15f * 48000) * 2;
    float dry = Rms(Hear(s, 0.6f), tail);
    auto* zone = GameObject::Create("Tower")->AddComponent<AudioReverbZone>();
    zone->minDistance = 5;
    zone->maxDistance = 8;
    zone->decayTime = 2.5f;
    Step();
    float wet = Rms(Hear(s, 0.6f), tail);
    EXPECT_LT(dry, 1e-4f);
    EXPECT_GT(wet, 1e-3f);
    // Walking out of the zone's reach takes the reverb away again.
    zone->transform()->SetPosition({0, 0, 50});
    Step();
    EXPECT_LT(Rms(Hear(s, 0.6f), tail), 1e-4f);
}

}  // namespace

// The clips made at the higher rate are the ones whose sound reaches above 11 kHz, which the
// lower rate could not hold: a fair share of their energy lies there.
TEST_F(SoundsTest, BrightClipsKeepTheirContentAbove11kHz) {
    int bright = 0;
    for (const content::SoundSource& source : content::AllSoundSources()) {
        if (source.rate != content::BrightSoundRate) continue;
        SCOPED_TRACE(source.path);
        ++bright;
        const std::vector<float> s = source.build();
        // Hann-windowed blocks; the power of the bins from 11 kHz up against the whole block's.
        constexpr int n = 1024;
        const int first = 11000 * n / source.rate;
        std::vector<double> cosine(n), sine(n);
        for (int i = 0; i < n; ++i)
            cosine[i] = std::cos(2 * 3.141592653589793 * i / n), sine[i] = std::sin(2 * 3.141592653589793 * i / n);
        double high = 0, all = 0;
        for (std::size_t at = 0; at + n <= s.size(); at += n) {
            std::vector<double> w(n);
            for (int i = 0; i < n; ++i) w[i] = s[at + i] * (0.5 - 0.5 * std::cos(2 * 3.141592653589793 * i / n));
            for (double x : w) all += x * x * n / 2;  // Parseval over the half spectrum
            for (int k = first; k < n / 2; ++k) {
                double re = 0, im = 0;
                for (int i = 0; i < n; ++i) {
                    re += w[i] * cosine[(k * i) % n];
                    im -= w[i] * sine[(k * i) % n];
                }
                high += re * re + im * im;
            }
        }
        ASSERT_GT(all, 0);
        // At least -40 dB of the whole: a clip made at 22 050 Hz has nothing there.
        EXPECT_GT(high / all, 1e-4) << "share of the energy above 11 kHz: " << high / all;
    }
    EXPECT_GT(bright, 0);
}
