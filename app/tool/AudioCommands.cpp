/*
 * Measures how loud a captured WAVE file is, section by section, and can judge the result against
 * fixed targets. The file's markers cut the audio into scenes, each scene is measured on its own
 * with libebur128 plus a direct pass over the samples, and the figures go to stdout as a table or
 * as JSON. Failures are always gathered, but they are reported and change the exit code only when
 * the check option is set.
 */
#include "app/tool/AudioCommands.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/audio/WavCapture.h"

namespace murel::tool {

namespace {

// With these values a scene passes from -18 to -14 LUFS, with a true peak up to and including -1
// dBTP and a silence of up to 5 s. The help text of the check option repeats the figures in words,
// so change both together.
constexpr double TargetLufs = -16.0, TargetTolerance = 2.0, PeakCeiling = -1.0, LongestQuiet = 5.0;
constexpr double SilenceDbfs = -60.0;
// A scene the run only passes through (the last frames after the credits) is too short to have
// an integrated loudness; the loudness and silence targets hold for scenes at least this long.
constexpr double ShortestMeasured = 3.0;

struct Options {
    std::string file;
    bool check = false;
    std::vector<std::string> quiet;
};

// Levels start at minus infinity, meaning no signal; start and the durations are in seconds.
struct Figures {
    std::string scene;
    double start = 0, seconds = 0;
    double integrated = -HUGE_VAL, range = 0, truePeak = -HUGE_VAL, silence = 0;
    long long clipped = 0;
};

std::string Db(double v) { return std::isfinite(v) ? fmt::format("{:.1f}", v) : "-inf"; }
// JSON has no infinity, so a missing level becomes null. The result is inserted without quotes.
std::string JsonDb(double v) { return std::isfinite(v) ? fmt::format("{:.2f}", v) : "null"; }

// Covers the frames from "from" up to but not including "to". The caller must keep to above from,
// since the difference is unsigned.
Figures Measure(const engine::CapturedAudio& audio, std::size_t from, std::size_t to, const std::string& scene) {
    Figures f;
    f.scene = scene;
    f.start = static_cast<double>(from) / audio.rate;
    f.seconds = static_cast<double>(to - from) / audio.rate;
    const auto channels = static_cast<unsigned>(audio.channels);
    // The custom deleter is needed because ebur128_destroy takes the address of the pointer; it
    // frees the state on every way out.
    std::unique_ptr<ebur128_state, void (*)(ebur128_state*)> state(
        ebur128_init(channels, static_cast<unsigned long>(audio.rate),
                     EBUR128_MODE_I | EBUR128_MODE_LRA | EBUR128_MODE_TRUE_PEAK),
        [](ebur128_state* s) { ebur128_destroy(&s); });
    if (!state) throw std::runtime_error("the loudness library could not start");
    // Samples are interleaved, so a frame position is multiplied by the channel count: frame 48000
    // in stereo starts at sample 96000.
    const float* samples = audio.samples.data() + from * channels;
    if (to > from) ebur128_add_frames_float(state.get(), samples, to - from);
    ebur128_loudness_global(state.get(), &f.integrated);
    if (ebur128_loudness_range(state.get(), &f.range) != EBUR128_SUCCESS) f.range = 0;
    double peak = 0;
    for (unsigned c = 0; c < channels; ++c) {
        double p = 0;
        ebur128_true_peak(state.get(), c, &p);
        // The loudest channel counts. Peaks are linear here, with 1.0 as 0 dBTP, so 0.5 becomes
        // about -6.0.
        peak = std::max(peak, p);
    }
    f.truePeak = peak > 0 ? 20.0 * std::log10(peak) : -HUGE_VAL;
    // Counts samples, not frames: a stereo frame at full scale in both channels adds 2.
    for (std::size_t i = 0; i < (to - from) * channels; ++i) f.clipped += std::fabs(samples[i]) >= 1.0f;
    // Silence: 100 ms blocks whose level over all channels stays below the threshold.
    const std::size_t block = static_cast<std::size_t>(audio.rate) / 10;
    // -60 dBFS gives 10^-6. Dividing by 10 instead of 20 fits a mean square, so no square root is
    // needed per block.
    const double threshold = std::pow(10.0, SilenceDbfs / 10.0);  // mean square
    double run = 0;
    // At 48000 Hz a block is 4800 frames. The last one may be shorter, which is why both the mean
    // and the duration use n.
    for (std::size_t b = 0; b < to - from; b += block) {
        const std::size_t n = std::min(block, to - from - b);
        double sum = 0;
        for (std::size_t i = 0; i < n * channels; ++i)
            sum += double(samples[b * channels + i]) * samples[b * channels + i];
        if (sum / double(n * channels) < threshold) {
            run += static_cast<double>(n) / audio.rate;
            // Updated on each quiet block, so a silence that lasts to the end of the scene counts
            // too. Twelve quiet blocks, a loud one and three more quiet ones give 1.2 s.
            f.silence = std::max(f.silence, run);
        } else {
            run = 0;
        }
    }
    return f;
}

void Loudness(Context& context, const Options& o) {
    engine::CapturedAudio audio;
    try {
        audio = engine::ReadCapturedAudio(o.file);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "murel-tool audio loudness: %s\n", e.what());
        context.exitCode = 1;
        return;
    }
    const std::size_t frames = audio.samples.size() / static_cast<std::size_t>(audio.channels);
    std::vector<engine::CapturedAudio::Marker> marks = audio.markers;
    // Gives the audio before the first marker a section of its own with an empty label; without
    // markers the whole file becomes that section.
    if (marks.empty() || marks.front().frame > 0) marks.insert(marks.begin(), {0, ""});
    std::vector<Figures> scenes;
    for (std::size_t i = 0; i < marks.size(); ++i) {
        const auto from =
            static_cast<std::size_t>(std::min<std::int64_t>(marks[i].frame, static_cast<std::int64_t>(frames)));
        const auto to = i + 1 < marks.size() ? static_cast<std::size_t>(std::min<std::int64_t>(
                                                   marks[i + 1].frame, static_cast<std::int64_t>(frames)))
                                             : frames;
        // Drops empty sections. With 1000 frames and markers at 0, 400, 400 and 1200, positions
        // are capped at 1000 and the sections left are 0 to 400 and 400 to 1000.
        if (to <= from) continue;
        scenes.push_back(Measure(audio, from, to, marks[i].label));
    }
    std::vector<std::string> failures;
    for (const Figures& f : scenes) {
        const std::string name = f.scene.empty() ? "(before the first scene)" : f.scene;
        const std::string at = fmt::format("{} at {:.1f} s", name, f.start);
        if (f.truePeak > PeakCeiling)
            failures.push_back(fmt::format("{}: true peak {} dBTP is above {} dBTP", at, Db(f.truePeak), PeakCeiling));
        if (f.clipped) failures.push_back(fmt::format("{}: {} clipped samples", at, f.clipped));
        // Placed after the peak and clipping tests, so those hold for quiet and very short scenes
        // as well; only loudness and silence are waived.
        if (std::find(o.quiet.begin(), o.quiet.end(), f.scene) != o.quiet.end() || f.seconds < ShortestMeasured)
            continue;
        // Written as a negated "within" test so that minus infinity, and a value that is not a
        // number, fail too.
        if (!(std::fabs(f.integrated - TargetLufs) <= TargetTolerance))
            failures.push_back(fmt::format("{}: integrated loudness {} LUFS is outside {} +/- {} LUFS", at,
                                           Db(f.integrated), TargetLufs, TargetTolerance));
        if (f.silence > LongestQuiet)
            failures.push_back(fmt::format("{}: {:.1f} s of silence (at most {} s)", at, f.silence, LongestQuiet));
    }
    if (context.json) {
        std::string out = fmt::format("{{\"rate\":{},\"channels\":{},\"seconds\":{:.3f},\"scenes\":[", audio.rate,
                                      audio.channels, static_cast<double>(frames) / audio.rate);
        for (std::size_t i = 0; i < scenes.size(); ++i) {
            const Figures& f = scenes[i];
            out += fmt::format(
                "{}{{\"scene\":\"{}\",\"start\":{:.3f},\"seconds\":{:.3f},\"integratedLufs\":{},\"rangeLu\":{:.2f},"
                "\"truePeakDbtp\":{},\"clipped\":{},\"longestSilence\":{:.1f}}}",
                i ? "," : "", f.scene, f.start, f.seconds, JsonDb(f.integrated), f.range, JsonDb(f.truePeak), f.clipped,
                f.silence);
        }
        out += "]}";
        std::printf("%s\n", out.c_str());
    } else {
        std::printf("%-22s %8s %8s %9s %6s %8s %8s %10s\n", "scene", "start s", "length s", "int LUFS", "LRA LU",
                    "TP dBTP", "clipped", "silence s");
        for (const Figures& f : scenes)
            std::printf("%-22s %8.1f %8.1f %9s %6.1f %8s %8lld %10.1f\n", f.scene.empty() ? "-" : f.scene.c_str(),
                        f.start, f.seconds, Db(f.integrated).c_str(), f.range, Db(f.truePeak).c_str(), f.clipped,
                        f.silence);
    }
    if (o.check) {
        // Prints every failure rather than stopping at the first, so one run shows all scenes that
        // need work.
        for (const std::string& failure : failures)
            std::fprintf(stderr, "murel-tool audio loudness: %s\n", failure.c_str());
        if (!failures.empty()) context.exitCode = 1;
    }
}

}  // namespace

void RegisterAudioCommands(CLI::App& app, Context& context) {
    auto* audio = AddCommandGroup(app, "audio", "sound the game wrote (murel --audio-out FILE.wav)");
    auto [loudness, options] = AddCommand<Options>(
        *audio, context, "loudness",
        "per scene of a WAVE file (between its cue points): integrated loudness, loudness range, true peak, "
        "clipped samples and the longest silence",
        Loudness);
    loudness->add_option("FILE", options->file, "the WAVE file")->required();
    loudness->add_flag("--check", options->check,
                       "exit 1 when a scene has a true peak above -1 dBTP or a clipped sample, or (outside --quiet "
                       "scenes) is not at -16 +/- 2 LUFS or is silent for more than 5 s");
    // Names are compared with the marker labels exactly, including case.
    loudness->add_option("--quiet", options->quiet,
                         "a scene that may be quieter and hold silences (menus, credits); repeatable");
}

}  // namespace murel::tool
