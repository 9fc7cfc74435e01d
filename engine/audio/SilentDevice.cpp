/*
 * Stands in for an audio output by keeping a clock per voice. Start, Stop, SetPaused and Update
 * change a voice's state, Advance moves the clocks, and IsPlaying and Offset report the result.
 * Unknown ids are ignored.
 */
#include <algorithm>
#include <unordered_map>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioDevice.h"

namespace engine {

namespace {
// Keeps each voice's playback clock so that isPlaying and time behave, and makes no sound.
class SilentDevice final : public AudioDevice {
public:
    std::string Description() const override { return "silent (no audio output)"; }
    bool RendersToMemory() const override { return false; }
    int CreateVoice() override {
        voices_[next_] = {};
        // Ids count up from 1 without reuse, so one kept after DestroyVoice finds no voice.
        return next_++;
    }
    void DestroyVoice(int id) override { voices_.erase(id); }
    void Start(int id, const AudioClip& clip, float offset) override {
        auto it = voices_.find(id);
        if (it == voices_.end()) return;
        // Starting clears a pause but carries over the parameters, so an Update made before Start
        // still applies.
        it->second = {clip.length(), std::max(0.0f, offset), true, false, it->second.params};
    }
    void Stop(int id) override {
        if (auto it = voices_.find(id); it != voices_.end()) it->second.playing = false;
    }
    void SetPaused(int id, bool paused) override {
        if (auto it = voices_.find(id); it != voices_.end()) it->second.paused = paused;
    }
    void Update(int id, const VoiceParams& p) override {
        if (auto it = voices_.find(id); it != voices_.end()) it->second.params = p;
    }
    bool IsPlaying(int id) const override {
        auto it = voices_.find(id);
        // A paused voice still counts as playing.
        return it != voices_.end() && it->second.playing;
    }
    float Offset(int id) const override {
        auto it = voices_.find(id);
        return it == voices_.end() ? 0.0f : it->second.offset;
    }
    void SetListener(const Vector3&, const Vector3&, const Vector3&, float) override {}
    void Advance(float seconds) override {
        for (auto& [id, v] : voices_) {
            if (!v.playing || v.paused) continue;
            // Negative pitch counts as 0, so the clock stands still instead of running backwards.
            v.offset += seconds * std::max(v.params.pitch, 0.0f);
            float len = v.length;
            if (v.offset >= len) {
                // A loop keeps the overshoot: length 2 and offset 4.5 continue at 0.5. A
                // zero-length clip stops even when looping, as fmod by 0 gives NaN.
                if (v.params.loop && len > 0)
                    v.offset = std::fmod(v.offset, len);
                else
                    v.playing = false;
            }
        }
    }
    // Two zero samples per frame: 256 frames give 512 floats.
    std::vector<float> Render(int frames) override { return std::vector<float>(static_cast<size_t>(frames) * 2); }

private:
    struct Voice {
        float length = 0;  // seconds of the clip
        float offset = 0;
        bool playing = false, paused = false;
        VoiceParams params;
    };
    std::unordered_map<int, Voice> voices_;
    int next_ = 1;
};
}  // namespace

std::unique_ptr<AudioDevice> OpenSilentDevice() { return std::make_unique<SilentDevice>(); }

}  // namespace engine
