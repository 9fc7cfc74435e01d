// Steady frames of the story's scenes, headless: the game's World as the program makes it (every
// subsystem, sound on the loopback device, no window), one scene loaded and settled, then frames
// of 1/60 s stepped one by one. Prints the time of a frame (median and 99th percentile, in
// microseconds of wall time, as a frame is felt) and the heap allocations per frame, which must be
// zero once the scene has settled.
#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"

#include <algorithm>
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
struct Session {
    fs::path dir;
    std::unique_ptr<engine::World> world;
    std::string scene;
    ~Session() {
        world.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

Session& Shared() {
    static Session s;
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

void BM_SceneFrame(benchmark::State& state, const char* scene) {
    Session& s = Shared();
    engine::World& world = *s.world;
    if (s.scene != scene) {
        int index = world.BuildIndexOf(scene);
        if (index < 0) {
            state.SkipWithError("the scene is not in the build list");
            return;
        }
        world.LoadSceneNow(index);
        s.scene = scene;
        // Settle: starts, first sounds, buffers growing to their working size.
        for (int i = 0; i < 120; ++i) murel::StepFrame(world, Frame);
    }
    std::vector<double> micros;
    micros.reserve(static_cast<std::size_t>(state.max_iterations));
    long allocated = 0, frames = 0;
    for (auto _ : state) {
        long before = allocations.load(std::memory_order_relaxed);
        auto start = std::chrono::steady_clock::now();
        murel::StepFrame(world, Frame);
        auto end = std::chrono::steady_clock::now();
        allocated += allocations.load(std::memory_order_relaxed) - before;
        ++frames;
        micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    std::sort(micros.begin(), micros.end());
    auto at = [&](double q) { return micros[std::min(micros.size() - 1, static_cast<std::size_t>(q * micros.size()))]; };
    state.counters["us_median"] = at(0.5);
    state.counters["us_p99"] = at(0.99);
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocated) / static_cast<double>(frames) : 0.0;
}

}  // namespace

int main(int argc, char** argv) {
    program = argv[0];
    engine::Debug::SetTerminalEnabled(false);
    setenv("MUREL_AUDIO", "loopback", 0);
    for (const char* scene : {"ForestScene", "ChaseScene"})
        benchmark::RegisterBenchmark((std::string("BM_SceneFrame/") + scene).c_str(), BM_SceneFrame, scene)
            ->Iterations(2000)
            ->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
