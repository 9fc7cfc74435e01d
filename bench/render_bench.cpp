// Frame times of the story's scenes in a hidden 1280 x 720 window, at every quality level: one
// frame is a game step plus drawing, waited on until the GPU (or Mesa's software rasteriser) has
// finished. Prints milliseconds per frame for each scene and level.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <ctime>
#include <cstdlib>
#include <memory>

#include "app/common/Game.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/view/QualitySettings.h"
#include "engine/view/Screen.h"

namespace {

constexpr int Width = 1280, Height = 720;
const char* const Scenes[] = {"IntroScene", "ForestScene", "TowerScene",
                              "LeverScene", "ChaseScene",  "DisruptEndingScene"};

// Closed at the end of main, World first, then what draws it: the engine's own statics are gone
// by the time static objects of this file are destroyed (a World torn down then corrupts the heap).
struct Session {
    std::unique_ptr<engine::render::Window> window;
    std::unique_ptr<engine::render::Renderer> renderer;
    std::unique_ptr<engine::World> world;
    std::string scene;
    void Close() {
        world.reset();
        renderer.reset();
        window.reset();
    }
};

Session& Storage() {
    static Session s;
    return s;
}

Session& Shared(const char* executable) {
    Session& s = Storage();
    if (!s.window) {
        engine::render::WindowOptions o;
        o.width = Width, o.height = Height, o.vsync = false;
        o.gl = engine::render::GlApiFromEnvironment();
        s.window = engine::render::OpenWindow(o);
        s.renderer = std::make_unique<engine::render::Renderer>(s.window->Gl());
        murel::GameOptions options;
        options.assets = murel::FindAssets(executable);
        options.startHost = false;
        s.world = murel::CreateGameWorld(options);
        engine::Screen::SetSize(Width, Height);
        s.world->Boot();
    }
    return s;
}

const char* program = "render_bench";

void BM_SceneFrame(benchmark::State& state, const char* scene) {
    Session& s = Shared(program);
    engine::World& world = *s.world;
    if (s.scene != scene) {
        int index = world.BuildIndexOf(scene);
        if (index < 0) {
            state.SkipWithError("the scene is not in the build list");
            return;
        }
        world.LoadSceneNow(index);
        s.scene = scene;
        // Past the entry fade-in: what is timed is the scene as it is played.
        for (int i = 0; i < 300; ++i) world.Step(1.0f / 60.0f);
    }
    engine::QualitySettings::SetQualityLevel(static_cast<int>(state.range(0)));
    // Settle: targets and shadow maps of the new level are made in the first frame.
    s.renderer->Draw(world, Width, Height);
    glFinish();
    // CPU time of every thread of the process (llvmpipe shades on worker threads): on a shared
    // machine the wall time waits for cores, while this is the work a frame costs.
    timespec cpu0{}, cpu1{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu0);
    for (auto _ : state) {
        world.Step(1.0f / 60.0f);
        s.renderer->Draw(world, Width, Height);
        glFinish();
    }
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu1);
    double cpuMs = (cpu1.tv_sec - cpu0.tv_sec) * 1e3 + (cpu1.tv_nsec - cpu0.tv_nsec) * 1e-6;
    state.counters["cpu_ms"] = cpuMs / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    const auto& f = s.renderer->LastFrame();
    state.counters["meshes"] = f.meshes;
    state.counters["triangles"] = f.triangles;
    state.counters["culled"] = f.culled;
    state.counters["occluded"] = f.occluded;
    state.counters["fogged"] = f.fogged;
    state.SetLabel(engine::QualitySettings::names()[static_cast<std::size_t>(state.range(0))]);
}

}  // namespace

int main(int argc, char** argv) {
    program = argv[0];
    // A hidden window: SDL's offscreen driver unless the caller chose one.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    for (const char* scene : Scenes)
        benchmark::RegisterBenchmark((std::string("BM_SceneFrame/") + scene).c_str(), BM_SceneFrame, scene)
            ->DenseRange(0, static_cast<int>(engine::QualitySettings::names().size()) - 1)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MinTime(0.3);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Storage().Close();
    return 0;
}
