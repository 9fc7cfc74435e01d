// A steady-state frame of the touch controls: a held button, a joystick dragged by a second
// finger every frame through the UI dispatcher, a touch pad and a script reading the keys.
// Counts heap allocations per frame (they must be zero once settled) and times the frame
// against the same world stepped with no pointer events at all.
#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "bench/RatioReporter.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/UI.h"
#include "engine/view/Screen.h"
#include "input/InputButton.h"
#include "input/InputCtrl.h"
#include "input/InputJoystick.h"
#include "input/InputTimer.h"
#include "input/InputTouchPad.h"

using murel::bench::allocations;

namespace {

using engine::GameObject;
using engine::Vector2;

struct Reader : engine::Behaviour {
    float sum = 0;
    void Update() override {
        sum += InputCtrl::GetButton("Jump") + InputCtrl::GetButtonDown("Jump") + InputCtrl::GetButtonUp("Jump");
        sum += InputCtrl::GetAxis2D("Move").x + InputCtrl::GetAxis2D("Look").y;
    }
};

GameObject* Rect(const char* name, GameObject* parent, Vector2 centre, Vector2 size) {
    GameObject* go = GameObject::Create(name);
    auto* rt = engine::RectTransform::Of(go);
    go->transform()->SetParent(parent->transform(), false);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(centre);
    return go;
}

struct Scene {
    engine::World world;
    engine::EventSystem* events = nullptr;
    Scene() {
        engine::Screen::SetSize(800, 600);
        events = GameObject::Create("events")->AddComponent<engine::EventSystem>();
        GameObject* canvas = GameObject::Create("canvas");
        engine::RectTransform::Of(canvas);
        canvas->AddComponent<engine::Canvas>();
        GameObject* pad = Rect("pad", canvas, {200, 0}, {400, 600});
        pad->AddComponent<engine::Image>();
        pad->AddComponent<InputTouchPad>()->key = "Look";
        GameObject* area = Rect("stick", canvas, {-200, -100}, {300, 300});
        area->AddComponent<engine::Image>();
        GameObject* bg = Rect("bg", area, {0, 0}, {200, 200});
        GameObject* knob = Rect("knob", bg, {0, 0}, {50, 50});
        auto* stick = area->AddComponent<InputJoystick>();
        stick->background = bg->GetComponent<engine::RectTransform>();
        stick->handle = knob->GetComponent<engine::RectTransform>();
        GameObject* jump = Rect("jump", canvas, {300, -200}, {100, 100});
        jump->AddComponent<engine::Image>();
        jump->AddComponent<InputButton>()->key = "Jump";
        GameObject::Create("reader")->AddComponent<Reader>();
        InputTimer::Instance();
        events->PointerDown(1, {700, 100});  // holds Jump
        events->PointerDown(0, {200, 200});  // takes the stick
        for (int i = 0; i < 10; ++i) Frame(i);
    }
    void Frame(long i) {
        events->PointerMove(0, {200.0f + static_cast<float>(i % 50), 200.0f});
        world.Step(0.02f);
    }
};

void BM_TouchFrame(benchmark::State& state) {
    Scene s;
    long before = allocations.load();
    long frames = 0;
    for (auto _ : state) s.Frame(frames++);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations.load() - before) / frames;
}
BENCHMARK(BM_TouchFrame);

// Baseline: the same scene's frame with no pointer moving.
void BM_FrameWithoutEvents(benchmark::State& state) {
    Scene s;
    for (auto _ : state) s.world.Step(0.02f);
}
BENCHMARK(BM_FrameWithoutEvents);

}  // namespace

int main(int argc, char** argv) {
    return murel::bench::RunWithRatios(
        argc, argv,
        {{"BM_TouchFrame", "BM_FrameWithoutEvents", "a touch frame / the same frame without pointer events",
          "both sides step the same scene of on-screen controls and a reader; the left also drags a finger on the "
          "stick and holds a button"}});
}
