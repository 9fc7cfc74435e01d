#pragma once
// Recording and replaying a session's input. A recording holds, per frame, every value the
// controls posted to the input registry (in posting order) and the pointer events the UI got,
// so it replays on any device: the replay posts the same values through a replay control and
// sends the same pointer events, at a fixed frame time, and prints a hash of the game's state.
//
// File format (JSON lines, UTF-8):
//   {"murelInputRecording": 1, "frameTime": 0.016666, "width": 1280, "height": 720, "scene": "", "seed": 1234}
//   {"frame": 12, "posts": [["Move", [0.0, 1.0]], ["Jump", true]], "pointers": [[-1, 0, 640.0, 360.0, 0]]}
// Post values are booleans, numbers or [x, y] pairs. A pointer is [id, phase (0 pressed,
// 1 moved, 2 released), x, y, button]. Frames without input are left out.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "input/ReplayInput.h"

namespace engine {
class World;
}

namespace murel {

struct RecordedPointer {
    int pointerId = 0;
    int phase = 0;  // 0 pressed, 1 moved, 2 released
    engine::Vector2 position{0.0f};
    int button = 0;
};

struct RecordedFrame {
    int frame = 0;  // the engine's frame counter of the frame the input belongs to
    std::vector<PostedInput> posts;
    std::vector<RecordedPointer> pointers;
};

struct Recording {
    float frameTime = 1.0f / 60.0f;
    int width = 1280;
    int height = 720;
    std::string scene;                  // the scene opened with --scene, "" for the build list's first
    unsigned seed = 0;                  // the World's random seed, so random choices replay too
    std::vector<RecordedFrame> frames;  // in frame order
};

// Reads a recording; throws std::runtime_error naming the line for a malformed file.
Recording ReadRecording(const std::filesystem::path& file);

// Writes a recording as it happens: one line per frame with input, flushed at once, so a
// session that ends abruptly keeps everything up to its last frame.
class InputRecorder {
public:
    // Opens the file (std::runtime_error when it cannot) and starts observing the World's posts.
    InputRecorder(engine::World& world, const std::filesystem::path& file, const Recording& header);
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // A pointer event handed to the UI before the coming frame runs.
    void Pointer(const RecordedPointer& pointer);
    // Call after each frame: writes that frame's line.
    void EndFrame();

private:
    engine::World& world_;
    std::ofstream out_;
    RecordedFrame current_;
    RecordedFrame pendingPointers_;  // pointer events polled before the frame they belong to
};

// Feeds a recording back frame by frame: call BeforeFrame() before each Step.
class InputReplayer {
public:
    InputReplayer(engine::World& world, Recording recording);
    // Queues the coming frame's posts on the replay control and sends its pointer events.
    void BeforeFrame();
    // True once every recorded frame has been played.
    bool Done() const;
    int LastFrame() const { return recording_.frames.empty() ? 0 : recording_.frames.back().frame; }

private:
    engine::World& world_;
    Recording recording_;
    std::size_t next_ = 0;
    engine::Ref<ReplayInput> control_;
};

// A hash of the game's state: the loaded scenes and every object's name, active flag and world
// pose, bit for bit. Two runs that did the same thing give the same hash.
std::uint64_t GameStateHash(const engine::World& world);

}  // namespace murel
