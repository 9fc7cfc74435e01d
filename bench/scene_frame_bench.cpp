// Steady frames of the story's scenes, headless: the game's World as the program makes it (every
// subsystem, sound on the loopback device, no window), one scene loaded and settled, then frames
// of 1/60 s stepped one by one. Prints the time of a frame (median and 99th percentile, in
// microseconds of wall time, as a frame is felt) and the heap allocations per frame, which must be
// zero once the scene has settled.
//
// `scene_frame_bench --trace-allocations [SCENE...]` runs no timing: it steps 300 frames of each
// scene (all story scenes when none is named) and prints the call stacks of what they allocate.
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

#include "app/common/Game.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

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
    auto at = [&](double q) { return micros[std::min(micros.size() - 1, static_cast<std::size_t>(q * micros.size()))]; };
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

}  // namespace

int main(int argc, char** argv) {
    program = argv[0];
    engine::Debug::SetTerminalEnabled(false);
    setenv("MUREL_AUDIO", "loopback", 0);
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
