// A steady-state frame of the engine loop: 1,000 behaviours with Update, LateUpdate and
// FixedUpdate, against the same virtual calls made in a bare loop. Also counts heap
// allocations per frame, which must be zero once the world has settled.
#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "bench/RatioReporter.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

using murel::bench::allocations;

namespace {

struct Spinner : engine::Behaviour {
    float angle = 0;
    void Update() override { angle += 0.5f; }
    void LateUpdate() override { angle *= 0.999f; }
    void FixedUpdate() override { angle += 0.1f; }
};

constexpr int Count = 1000;

void BM_WorldFrame(benchmark::State& state) {
    engine::World world;
    for (int i = 0; i < Count; ++i) engine::GameObject::Create("s")->AddComponent<Spinner>();
    world.AddRenderHandler([] {});
    world.AddFixedStepHandler([](float) {});
    for (int i = 0; i < 10; ++i) world.Step(0.02f);  // settle: starts, list merges
    long before = allocations.load();
    long frames = 0;
    for (auto _ : state) {
        world.Step(0.02f);
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations.load() - before) / frames;
}
BENCHMARK(BM_WorldFrame);

// Baseline: the same three virtual calls per behaviour in a plain loop.
void BM_BareCalls(benchmark::State& state) {
    engine::World world;
    std::vector<engine::Behaviour*> list;
    for (int i = 0; i < Count; ++i) list.push_back(engine::GameObject::Create("s")->AddComponent<Spinner>());
    for (auto _ : state) {
        for (auto* b : list) b->FixedUpdate();
        for (auto* b : list) b->Update();
        for (auto* b : list) b->LateUpdate();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BareCalls);

}  // namespace

int main(int argc, char** argv) {
    return murel::bench::RunWithRatios(
        argc, argv,
        {{"BM_WorldFrame", "BM_BareCalls", "a frame of 1,000 behaviours / the same calls in a bare loop",
          "both sides make FixedUpdate, Update and LateUpdate on the same 1,000 behaviours: through the World's "
          "frame (time, ordering, fixed steps), against a plain loop over them"}});
}
