// audio loudness, run as the built program on a small mix written with the game's own writer.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/audio/WavCapture.h"
#include "tests/support/TestWorld.h"
#include "tests/support/ToolBinary.h"

namespace fs = std::filesystem;
using murel::test::RunToolBinary;

namespace {

// Two scenes: 4 s of a 1 kHz tone at -16 dBFS in both channels (a stereo tone reads as its
// level in LUFS), then 6 s of silence ending in half a second above full scale.
std::string TwoScenes(const fs::path& file) {
    engine::WavCapture capture(file);
    const int rate = engine::WavCapture::Rate;
    std::vector<float> block(2 * rate / 10);
    capture.Mark("Tone");
    const float amplitude = std::pow(10.0f, -16.0f / 20.0f);
    for (int b = 0, n = 0; b < 40; ++b) {
        for (std::size_t i = 0; i < block.size(); i += 2, ++n)
            block[i] = block[i + 1] = amplitude * std::sin(2.0 * 3.14159265358979 * 1000.0 * n / rate);
        capture.Write(block.data(), rate / 10);
    }
    capture.Mark("Quiet");
    std::fill(block.begin(), block.end(), 0.0f);
    for (int b = 0; b < 60; ++b) capture.Write(block.data(), rate / 10);
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = (i / 2) % 2 ? 1.2f : -1.2f;
    for (int b = 0; b < 5; ++b) capture.Write(block.data(), rate / 10);
    return file.string();
}

}  // namespace

TEST(AudioToolTest, LoudnessMeasuresEachSceneAndChecksTheTargets) {
    fs::path dir = murel::test::TempDir("audio-tool");
    const std::string wav = TwoScenes(dir / "mix.wav");
    auto run = RunToolBinary({"--json", "audio", "loudness", wav});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    auto scenes = nlohmann::json::parse(run.out).at("scenes");
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_EQ(scenes[0]["scene"], "Tone");
    EXPECT_NEAR(scenes[0]["seconds"].get<double>(), 4.0, 1e-3);
    EXPECT_NEAR(scenes[0]["integratedLufs"].get<double>(), -16.0, 0.2);
    EXPECT_NEAR(scenes[0]["truePeakDbtp"].get<double>(), -16.0, 0.3);
    EXPECT_EQ(scenes[0]["clipped"], 0);
    EXPECT_LT(scenes[0]["longestSilence"].get<double>(), 0.1);
    EXPECT_EQ(scenes[1]["scene"], "Quiet");
    EXPECT_NEAR(scenes[1]["longestSilence"].get<double>(), 6.0, 0.1);
    EXPECT_EQ(scenes[1]["clipped"], 2 * 48000 / 2);
    EXPECT_GT(scenes[1]["truePeakDbtp"].get<double>(), 1.0);

    // The tone meets every target; the second scene breaks the silence and the peak limits,
    // and a scene let off as quiet still may not clip.
    auto check = RunToolBinary({"audio", "loudness", wav, "--check"});
    EXPECT_EQ(check.exitCode, 1);
    EXPECT_EQ(check.err.find("Tone"), std::string::npos) << check.err;
    EXPECT_NE(check.err.find("Quiet at 4.0 s: 6.0 s of silence"), std::string::npos) << check.err;
    EXPECT_NE(check.err.find("Quiet at 4.0 s: 48000 clipped samples"), std::string::npos) << check.err;
    auto quiet = RunToolBinary({"audio", "loudness", wav, "--check", "--quiet", "Quiet"});
    EXPECT_EQ(quiet.exitCode, 1);
    EXPECT_EQ(quiet.err.find("silence"), std::string::npos) << quiet.err;
    EXPECT_NE(quiet.err.find("clipped"), std::string::npos) << quiet.err;

    auto missing = RunToolBinary({"audio", "loudness", (dir / "none.wav").string()});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("cannot read"), std::string::npos) << missing.err;
    fs::remove_all(dir);
}
