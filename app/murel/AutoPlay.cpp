#include "app/murel/AutoPlay.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/host/JavaHost.h"
#include "input/DesktopControls.h"
#include "input/InputCtrl.h"
#include "player/PlayerMovementManagerFirstPerson.h"

namespace murel {

namespace {

const char* StateName(MovementState s) {
    switch (s) {
        case MovementState::idle: return "idle";
        case MovementState::walking: return "walking";
        case MovementState::crouching: return "crouching";
        case MovementState::running: return "running";
    }
    return "?";
}

void Report(const char* what) {
    auto* body = PlayerMovementManagerFirstPerson::Instance();
    if (!body) {
        std::printf("t=%5.2f %s (no player in this scene)\n", engine::Time::TimeSinceStart(), what);
        return;
    }
    engine::Vector3 p = body->transform()->Position();
    std::printf("t=%5.2f %s: %s at (%.2f, %.2f, %.2f), speed %.2f, %s\n", engine::Time::TimeSinceStart(), what,
                StateName(body->currentMovementState), p.x, p.y, p.z, body->currentMovementSpeed,
                body->grounded ? "on the ground" : "in the air");
}

struct Step {
    float at;  // seconds of game time
    std::function<void(engine::World&)> run;
};

}  // namespace

int RunAutoplay(const GameOptions& options, int frames, float frameTime) {
    auto world = CreateGameWorld(options);
    world->Boot();
    // The scripted player uses the desktop control set, as a player at a keyboard would.
    CreateDesktopControls(world->DontDestroyOnLoadScene());
    engine::Scene* scene = world->ActiveScene();
    std::printf("murel: headless run of %d frames at %.4f s\n", frames, frameTime);
    std::printf("scene %d '%s' loaded\n", scene ? scene->BuildIndex() : -1, scene ? scene->Name().c_str() : "");
    using engine::KeyCode;
    auto key = [](KeyCode k, bool down) { return [k, down](engine::World& w) { w.SetKey(k, down); }; };
    bool hasPlayground = world->BuildIndexOf("Playground") >= 0;
    std::vector<Step> script;
    if (hasPlayground) {
        script = {
            {1.0f, [](engine::World& w) { w.LoadScene("Playground"); }},
            {1.5f, [](engine::World&) { Report("arrived"); }},
            {1.5f, key(KeyCode::W, true)},
            {3.5f, [](engine::World&) { Report("walked forward for 2 s"); }},
            {3.5f, key(KeyCode::LeftShift, true)},
            {5.0f, [](engine::World&) { Report("sprinted for 1.5 s"); }},
            {5.0f, key(KeyCode::LeftShift, false)},
            {5.0f, key(KeyCode::Space, true)},
            {5.1f, key(KeyCode::Space, false)},
            {5.25f, [](engine::World&) { Report("jumped"); }},
            {6.0f, key(KeyCode::W, false)},
            {6.0f, key(KeyCode::C, true)},
            {7.0f, [](engine::World&) { Report("crouched"); }},
            {7.0f, key(KeyCode::C, false)},
            {7.5f, [](engine::World&) {
                 // The host application sends command text, as a phone's host would.
                 engine::PostHostMessage({"AutoAdSettings", "Receiver", "SetOrientation 1"});
                 std::printf("t=%5.2f host sent: SetOrientation 1 (portrait)\n", engine::Time::TimeSinceStart());
             }},
            {8.5f, [](engine::World&) { Report("stood still"); }},
        };
    }
    std::size_t next = 0;
    int lastScene = scene ? scene->Handle() : 0;
    for (int i = 0; i < frames && !world->QuitRequested(); ++i) {
        while (next < script.size() && engine::Time::TimeSinceStart() + 1e-4f >= script[next].at)
            script[next++].run(*world);
        StepFrame(*world, frameTime);
        engine::Scene* s = world->ActiveScene();
        if (s && s->Handle() != lastScene) {
            lastScene = s->Handle();
            std::printf("frame %d: scene %d '%s' loaded\n", engine::Time::FrameCount(), s->BuildIndex(),
                        s->Name().c_str());
        }
    }
    world->Quit();
    world->Shutdown();
    std::printf("murel: stopped after %d frames, %.2f s of game time\n", engine::Time::FrameCount(),
                engine::Time::TimeSinceStart());
    return 0;
}

}  // namespace murel
