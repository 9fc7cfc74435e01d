#include "app/murel/StartupTimings.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/StartupTimeline.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace murel {

bool ButtonTakesPresses(const std::string& name) {
    engine::GameObject* go = engine::GameObject::Find(name);
    if (!go || !engine::EventSystem::current()) return false;
    auto* button = go->GetComponent<engine::Button>();
    auto* rect = go->GetComponent<engine::RectTransform>();
    if (!button || !rect || !button->isActiveAndEnabled() || !button->IsInteractable()) return false;
    engine::Vector3 corners[4];
    rect->GetWorldCorners(corners);
    engine::Vector2 centre{(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
    // The press goes to the nearest object with a handler above the graphic hit.
    for (engine::GameObject* hit = engine::EventSystem::RaycastTopmost(centre); hit;) {
        if (auto* b = hit->GetComponent<engine::Button>(); b) return b == button;
        engine::Transform* parent = hit->transform()->Parent();
        hit = parent ? parent->gameObject() : nullptr;
    }
    return false;
}

void PrintStartupTimings(double firstFrameMs, int interactiveFrame, double interactiveMs) {
    std::printf("murel: timings in ms from the process start (the system records the start in steps of %.0f ms)\n",
                engine::timeline::ProcessStartResolutionMs());
    engine::timeline::Span main = engine::timeline::Find("main entered");
    std::printf("murel: timing main entered: %.3f ms\n", main.firstStartMs);
    // Roughly in the order they begin. The game World's set-up holds the audio set-up (when the
    // mixer opens the device); the host starts on a thread of its own beside the boot and the
    // first frames, so its span may end after them. The boot holds the start-up steps, among
    // them the translation, and the first scene's load, which holds the restores of what the
    // scene uses. A phase that never ran says so.
    const char* phases[] = {"window set-up",
                            "game world set-up",
                            "host start",
                            "audio set-up",
                            "boot",
                            "translation",
                            "scene load",
                            "restores",
                            "first frame's step and draw"};
    for (const char* name : phases) {
        engine::timeline::Span s = engine::timeline::Find(name);
        if (s.count == 0)
            std::printf("murel: timing %s: not measured\n", name);
        else
            std::printf("murel: timing %s: %.3f to %.3f ms (%.3f ms over %d)\n", name, s.firstStartMs, s.lastEndMs,
                        s.totalMs, s.count);
    }
    std::printf("murel: timing first frame: %.3f ms (frame 1)\n", firstFrameMs);
    if (interactiveFrame > 0)
        std::printf("murel: timing first interactive frame: %.3f ms (frame %d)\n", interactiveMs, interactiveFrame);
    else
        std::printf("murel: timing first interactive frame: not reached\n");
    std::fflush(stdout);
}

}  // namespace murel
