// Steady frames of the story's scenes, headless: the game's World as the program makes it (every
// subsystem, sound on the loopback device, no window), one scene loaded and settled, then frames
// of 1/60 s stepped one by one. Prints the time of a frame (median and 99th percentile, in
// microseconds of wall time, as a frame is felt) and the heap allocations per frame, which must be
// zero once the scene has settled.
//
// `scene_frame_bench --trace-allocations [SCENE...]` runs no timing: it steps 300 frames of each
// scene (all story scenes when none is named) and prints the call stacks of what they allocate.
//
// `scene_frame_bench --story [--check] [--trace]` plays the whole story as the scripted player does
// (desktop and touch, both endings) and prints, per scene of each run, the CPU time of a frame
// (median and 99th percentile, in microseconds of the main thread), the allocations per frame made
// on the thread that steps the frames (the decoding, mixing and host threads work beside it) and
// the frames that allocated, counting every frame after a scene's first 120 (loading, first
// sounds and first calls settle there). The frames that wrote the save record (story milestones)
// are also counted apart, with what they allocated, as the save is the heaviest work of a played
// frame. With --check it exits 1 when any of those frames allocated, saving or not; --trace prints
// the call stacks of the allocations.
#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <time.h>

#include "app/common/Game.h"
#include "app/murel/StoryBot.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "menus/SaveSystem.h"

using murel::bench::allocations;
namespace fs = std::filesystem;

namespace {

const char* program = "scene_frame_bench";

// The game World with its own preference store in a temporary folder, removed at exit.
// Closed at the end of main: the engine's own statics are gone by the time static objects of
// this file are destroyed.
struct Session {
    fs::path dir;
    std::unique_ptr<engine::World> world;
    std::string scene;
    void Close() {
        world.reset();
        std::error_code ec;
        if (!dir.empty()) fs::remove_all(dir, ec);
    }
};

Session& Storage() {
    static Session s;
    return s;
}

Session& Shared() {
    Session& s = Storage();
    if (!s.world) {
        s.dir = fs::temp_directory_path() / ("murel-scene-frame-" + std::to_string(getpid()));
        fs::create_directories(s.dir);
        murel::GameOptions options;
        options.assets = murel::FindAssets(program);
        options.prefsFile = (s.dir / "prefs.db").string();
        options.startHost = false;
        s.world = murel::CreateGameWorld(options);
        s.world->Boot();
    }
    return s;
}

constexpr float Frame = 1.0f / 60.0f;

// The story's scenes with the player in them.
const char* const StoryScenes[] = {"ForestScene", "TowerScene", "ChaseScene", "LeverScene"};

// Loads `scene` unless it is the one running, and lets it settle for ten seconds: starts, first
// sounds, the parked one-shot sound objects and the scratch lists growing to their working size.
// False when the scene is not in the build list.
bool Enter(Session& s, const std::string& scene) {
    if (s.scene == scene) return true;
    engine::World& world = *s.world;
    int index = world.BuildIndexOf(scene);
    if (index < 0) return false;
    world.LoadSceneNow(index);
    s.scene = scene;
    for (int i = 0; i < 600; ++i) murel::StepFrame(world, Frame);
    return true;
}

void BM_SceneFrame(benchmark::State& state, const char* scene) {
    Session& s = Shared();
    engine::World& world = *s.world;
    if (!Enter(s, scene)) {
        state.SkipWithError("the scene is not in the build list");
        return;
    }
    std::vector<double> micros;
    micros.reserve(static_cast<std::size_t>(state.max_iterations));
    long allocated = 0, frames = 0, allocatingFrames = 0;
    for (auto _ : state) {
        long before = allocations.load(std::memory_order_relaxed);
        auto start = std::chrono::steady_clock::now();
        murel::StepFrame(world, Frame);
        auto end = std::chrono::steady_clock::now();
        long made = allocations.load(std::memory_order_relaxed) - before;
        allocated += made;
        allocatingFrames += made > 0;
        ++frames;
        micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    std::sort(micros.begin(), micros.end());
    auto at = [&](double q) {
        return micros[std::min(micros.size() - 1, static_cast<std::size_t>(q * micros.size()))];
    };
    state.counters["us_median"] = at(0.5);
    state.counters["us_p99"] = at(0.99);
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocated) / static_cast<double>(frames) : 0.0;
    // Frames that allocated at all: a story event (an object switched on, a first call of a
    // method) shows here even when the average rounds to nothing.
    state.counters["frames_allocating"] = static_cast<double>(allocatingFrames);
}

int TraceAllocations(const std::vector<std::string>& named) {
    std::vector<std::string> scenes = named;
    if (scenes.empty()) scenes.assign(std::begin(StoryScenes), std::end(StoryScenes));
    Session& s = Shared();
    for (const std::string& scene : scenes) {
        if (!Enter(s, scene)) {
            std::printf("%s is not in the build list\n", scene.c_str());
            return 1;
        }
        constexpr long Frames = 300;
        long before = allocations.load();
        murel::bench::StartTracing();
        for (long i = 0; i < Frames; ++i) murel::StepFrame(*s.world, Frame);
        murel::bench::StopTracing();
        long made = allocations.load() - before;
        std::printf("\n######## %s: %ld allocations in %ld frames\n", scene.c_str(), made, Frames);
        murel::bench::PrintTrace(Frames);
    }
    return 0;
}

double ThreadCpuMicros() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

// Frames after a scene's first SettleFrames count.
constexpr int SettleFrames = 120;

struct SceneFigures {
    std::string scene;
    std::vector<double> micros;
    long allocated = 0;
    long allocatingFrames = 0;  // that allocated, whether they wrote the save or not
    // The frames that wrote the save record (story milestones), and what they allocated.
    long savingFrames = 0, savingAllocated = 0;
    std::vector<int> firstAllocatingFrames;  // the first few, to name in a failure
};

class CountingWatch final : public murel::StoryFrameWatch {
public:
    explicit CountingWatch(bool trace) : trace_(trace) { scenes.reserve(16); }
    void BeforeStep() override {
        before_ = murel::bench::threadAllocations;
        writesBefore_ = SaveSystem::WritesMade();
        if (trace_ && counting_) {
            traced_ = murel::bench::trace ? murel::bench::trace->count.load() : 0;
            murel::bench::StartTracing();
            murel::bench::trace->count = traced_;
        }
        start_ = ThreadCpuMicros();
    }
    void AfterStep(const std::string& scene, int framesInScene) override {
        double spent = ThreadCpuMicros() - start_;
        if (trace_ && counting_) murel::bench::StopTracing();
        long made = murel::bench::threadAllocations - before_;
        // Whether the next frame counts: this one was the scene's SettleFrames-th or later.
        bool counted = counting_;
        counting_ = framesInScene >= SettleFrames;
        if (!counted || framesInScene <= SettleFrames) {
            // A frame that loaded the next scene: its allocations are the load's, not a played frame's.
            if (trace_ && counted) murel::bench::trace->count = traced_;
            return;
        }
        if (scenes.empty() || scenes.back().scene != scene) scenes.push_back({scene, {}, 0, 0, 0, 0, {}});
        SceneFigures& f = scenes.back();
        f.micros.push_back(spent);
        f.allocated += made;
        const bool saved = SaveSystem::WritesMade() != writesBefore_;
        if (saved) {
            ++f.savingFrames;
            f.savingAllocated += made;
        }
        if (made > 0) {
            ++f.allocatingFrames;
            if (f.firstAllocatingFrames.size() < 5) f.firstAllocatingFrames.push_back(framesInScene);
        }
    }
    std::vector<SceneFigures> scenes;

private:
    bool trace_;
    bool counting_ = false;
    long before_ = 0;
    std::uint64_t writesBefore_ = 0;
    int traced_ = 0;
    double start_ = 0;
};

int StoryRuns(bool check, bool trace) {
    struct Run {
        const char* name;
        murel::Ending ending;
        bool touch;
    };
    const Run runs[] = {{"desktop, disrupt", murel::Ending::Disrupt, false},
                        {"desktop, restore", murel::Ending::Restore, false},
                        {"touch, disrupt", murel::Ending::Disrupt, true},
                        {"touch, restore", murel::Ending::Restore, true}};
    std::string table =
        "| run | scene | frames | median µs | p99 µs | allocations per frame | frames that allocated | frames "
        "that wrote the save (their allocations) |\n"
        "|---|---|---|---|---|---|---|---|\n";
    long savingFrames = 0, savingAllocated = 0;
    bool clean = true;
    int failedRuns = 0;
    for (const Run& run : runs) {
        fs::path dir = fs::temp_directory_path() / ("murel-story-frames-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        murel::GameOptions options;
        options.assets = murel::FindAssets(program);
        options.prefsFile = (dir / "prefs.db").string();
        murel::StoryBot::Options bot;
        bot.ending = run.ending;
        bot.touch = run.touch;
        if (run.touch) {
            bot.screen = {2340, 1080};
            bot.safeArea = {132, 0, 0, 63};
        }
        CountingWatch watch(trace);
        if (trace) {  // the buffer is made before the run, and emptied for each
            murel::bench::StartTracing();
            murel::bench::StopTracing();
            murel::bench::trace->count = 0;
        }
        int rc = murel::RunStory(options, bot, Frame, 1200.0f, {}, {}, &watch);
        fs::remove_all(dir);
        if (rc != 0) ++failedRuns;
        for (SceneFigures& f : watch.scenes) {
            std::sort(f.micros.begin(), f.micros.end());
            auto at = [&](double q) {
                return f.micros[std::min(f.micros.size() - 1, static_cast<std::size_t>(q * f.micros.size()))];
            };
            std::string frames;
            for (int n : f.firstAllocatingFrames) frames += (frames.empty() ? "" : ", ") + std::to_string(n);
            char row[512];
            std::snprintf(row, sizeof row, "| %s | %s | %zu | %.0f | %.0f | %.3f | %ld%s%s%s | %ld (%ld) |\n", run.name,
                          f.scene.c_str(), f.micros.size(), at(0.5), at(0.99),
                          static_cast<double>(f.allocated) / static_cast<double>(f.micros.size()), f.allocatingFrames,
                          frames.empty() ? "" : " (frames ", frames.c_str(), frames.empty() ? "" : ")", f.savingFrames,
                          f.savingAllocated);
            savingFrames += f.savingFrames;
            savingAllocated += f.savingAllocated;
            table += row;
            if (f.allocatingFrames > 0) clean = false;
        }
        if (trace) murel::bench::PrintTrace(1, 100000);
    }
    std::printf("\nFrames of the scripted player's story after each scene's first %d:\n\n%s", SettleFrames,
                table.c_str());
    if (failedRuns) {
        std::printf("scene_frame_bench: %d story run(s) failed\n", failedRuns);
        return 1;
    }
    if (check && !clean) {
        std::printf("scene_frame_bench: frames of the story allocated (see the table; --trace names the calls)\n");
        return 1;
    }
    if (check)
        std::printf(
            "scene_frame_bench: no frame of the story allocated after its scene's first %d, the %ld that wrote "
            "the save included (%ld allocations)\n",
            SettleFrames, savingFrames, savingAllocated);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    program = argv[0];
    engine::Debug::SetTerminalEnabled(false);
    setenv("MUREL_AUDIO", "loopback", 0);
    if (argc > 1 && std::string(argv[1]) == "--story") {
        bool check = false, trace = false;
        for (int i = 2; i < argc; ++i) {
            check |= std::string(argv[i]) == "--check";
            trace |= std::string(argv[i]) == "--trace";
        }
        int status = StoryRuns(check, trace);
        Storage().Close();
        return status;
    }
    if (argc > 1 && std::string(argv[1]) == "--trace-allocations") {
        int status = TraceAllocations(std::vector<std::string>(argv + 2, argv + argc));
        Storage().Close();
        return status;
    }
    for (const char* scene : StoryScenes)
        benchmark::RegisterBenchmark((std::string("BM_SceneFrame/") + scene).c_str(), BM_SceneFrame, scene)
            ->Iterations(2000)
            ->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Storage().Close();
    return 0;
}
