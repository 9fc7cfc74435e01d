#pragma once
// Sounds the game makes in code. The build runs murel-sounds, which synthesises every clip and
// writes it as a 16-bit mono WAVE file into the resource folder, so scenes name them like any
// other clip ({"asset": "Sounds/Step1"}). Synthesis is deterministic: a clip only changes when
// its recipe does.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace content {

inline constexpr int SoundRate = 22050;        // samples per second of most generated clips
inline constexpr int BrightSoundRate = 48000;  // clips with content above 11 kHz (hiss, crackle, rasp)

struct SoundSource {
    std::string path;                           // resource path without extension, e.g. "Sounds/Step1"
    bool loops;                                 // made to repeat without a seam (music, wind, drone)
    std::function<std::vector<float>()> build;  // mono samples at `rate` in [-1, 1]
    int rate = SoundRate;
};

// Every generated clip, in a stable order.
std::vector<SoundSource> AllSoundSources();

// A RIFF/WAVE file of 16-bit PCM mono samples.
std::vector<std::uint8_t> EncodeWav(const std::vector<float>& samples, int frequency);

}  // namespace content
