#pragma once
// Writes the mix as it is rendered to a WAVE file: 32-bit float stereo at 48 kHz, so a sample
// above full scale stays visible as one. Scene changes are kept as cue points with labels
// (the "cue " and "LIST"/"adtl" chunks) at the sample frame the scene's sound starts, so the
// file can be measured scene by scene. Data is streamed; sizes are filled in by Close.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace engine {

class WavCapture {
public:
    static constexpr int Rate = 48000;
    static constexpr int Channels = 2;

    // Opens the file; std::runtime_error naming it when it cannot be written.
    explicit WavCapture(const std::filesystem::path& file);
    ~WavCapture();
    WavCapture(const WavCapture&) = delete;
    WavCapture& operator=(const WavCapture&) = delete;

    // Appends `frames` interleaved stereo frames.
    void Write(const float* interleaved, int frames);
    // Marks the next frame written with `label`.
    void Mark(const std::string& label);
    // Writes the cue points and the header's sizes; the destructor calls it too.
    void Close();

    std::int64_t Frames() const { return frames_; }
    const std::filesystem::path& File() const { return file_; }

private:
    std::filesystem::path file_;
    std::ofstream out_;
    std::int64_t frames_ = 0;
    struct Marker {
        std::int64_t frame;
        std::string label;
    };
    std::vector<Marker> markers_;
    bool closed_ = false;
};

// A WAVE file read back with its cue labels, for measuring it.
struct CapturedAudio {
    int rate = 0;
    int channels = 0;
    std::vector<float> samples;  // interleaved
    struct Marker {
        std::int64_t frame;
        std::string label;
    };
    std::vector<Marker> markers;  // in frame order
};

// Reads a PCM or float WAVE file with its cue points; std::runtime_error for a file that is not one.
CapturedAudio ReadCapturedAudio(const std::filesystem::path& file);

}  // namespace engine
