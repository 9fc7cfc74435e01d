/*
 * Runs the game headless for a given number of frames while a timed script plays it, printing the
 * player's state along the way. Each script entry pairs a game time with an action that loads a
 * scene, sets a key, places the body, posts a host message or prints a report. Before each frame
 * the loop runs the entries that have come due, then steps the World, so input set by an entry is
 * seen by the frame that follows. The result is 1 when the sound file cannot be started and 0
 * after a completed run.
 */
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
#include "player/Player.h"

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
    // Looked up afresh at each call, since the script loads another scene while it runs.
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

// Puts the walking body at `feet`, at rest, looking along `yaw` and `pitch` (degrees).
void StandAt(engine::Vector3 feet, float yaw, float pitch) {
    auto* body = PlayerMovementManagerFirstPerson::Instance();
    if (!body) return;
    body->transform()->SetPosition(feet);
    // Without this, the speed left over from walking or falling would carry the body away from its
    // new place.
    if (auto* rb = body->GetComponent<engine::Rigidbody>()) rb->SetVelocity(engine::Vector3(0.0f));
    // The view angles are kept by the camera manager, not by the body's transform, so yaw and
    // pitch are set there.
    if (auto* cam = body->GetComponentInChildren<FirstPersonCameraManager>()) {
        cam->yRotation = yaw;
        cam->xRotation = pitch;
    }
}

void ReportHands(const char* what) {
    auto* hands = PlayerInteractionsManager::Instance();
    // Without an interactions manager the report falls back to "nothing" and "without" instead of
    // failing.
    auto* target = hands ? hands->interactableBeingLokedAt.Get() : nullptr;
    std::printf("t=%5.2f %s: looking at %s, %s the screwdriver\n", engine::Time::TimeSinceStart(), what,
                target ? target->gameObject()->Name().c_str() : "nothing",
                hands && hands->hasScrewdriver ? "holding" : "without");
}

// Lists each door as its parent object's name and state, for example "A open, B closed", so a door
// script must sit on an object that has a parent. Climbing is read from the mere presence of a
// ladder movement manager, and death from the falling manager having shown its screen.
void ReportPlayground(const char* what) {
    auto& world = engine::World::Current();
    std::string doors;
    for (auto* door : world.FindObjectsOfType<InteracteableDoorScript>())
        doors += std::string(doors.empty() ? "" : ", ") + door->transform()->Parent()->gameObject()->Name() +
                 (door->isOpen ? " open" : " closed");
    auto* climber = world.FindObjectOfType<PlayerLadderMovementManager>();
    auto* falling = world.FindObjectOfType<PlayerFallingManager>();
    std::printf("t=%5.2f %s: %s; %s; %s\n", engine::Time::TimeSinceStart(), what, doors.c_str(),
                climber ? "climbing" : "on foot", falling && falling->deathScreenAlreadyShown ? "dead" : "alive");
    Report(what);
}

// Entries must be listed in ascending time, because the loop stops at the first one not yet due.
// Entries with equal times run in the order listed.
struct Step {
    float at;  // seconds of game time
    std::function<void(engine::World&)> run;
};

}  // namespace

int RunAutoplay(const GameOptions& options, int frames, float frameTime) {
    auto world = CreateGameWorld(options);
    // Declared after the World so that it is destroyed first, as its destructor still calls into
    // the World.
    std::unique_ptr<AudioOut> audioOut;
    // Started before Boot, so the scene-loaded handler is already in place for the scenes that
    // Boot loads.
    if (!StartAudioOut(*world, options, audioOut)) return 1;
    world->Boot();
    // The scripted player uses the desktop control set, as a player at a keyboard would.
    CreateDesktopControls(world->DontDestroyOnLoadScene());
    engine::Scene* scene = world->ActiveScene();
    std::printf("murel: headless run of %d frames at %.4f s\n", frames, frameTime);
    std::printf("scene %d '%s' loaded\n", scene ? scene->BuildIndex() : -1, scene ? scene->Name().c_str() : "");
    using engine::KeyCode;
    // Makes an action that sets one key's state. A key stays down until a later entry releases it:
    // W goes down at 1.5 s and up at 6.0 s, so it is held through the sprint and the jump.
    auto key = [](KeyCode k, bool down) { return [k, down](engine::World& w) { w.SetKey(k, down); }; };
    bool hasPlayground = world->BuildIndexOf("Playground") >= 0;
    std::vector<Step> script;
    // When the build list lacks this scene the script stays empty, and the run only steps its
    // frames and reports scene loads.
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
            {7.5f,
             [](engine::World&) {
                 // The host application sends command text, as a phone's host would.
                 engine::PostHostMessage({"AutoAdSettings", "Receiver", "SetOrientation 1"});
                 std::printf("t=%5.2f host sent: SetOrientation 1 (portrait)\n", engine::Time::TimeSinceStart());
             }},
            {8.5f, [](engine::World&) { Report("stood still"); }},
            // A tour of the interactions: a door, the screwdriver and its panel, the ladder, the pit.
            {9.0f,
             [](engine::World&) {
                 // Each interaction stop places the body half a second before its report and key
                 // press. At 1/60 s per frame that leaves about 30 frames for the looked-at object
                 // to be updated from the new position.
                 StandAt({-4.4f, 0.02f, 6.6f}, 0, 0);
             }},
            {9.5f, [](engine::World&) { ReportHands("at the first door"); }},
            {9.5f, key(KeyCode::E, true)},
            {9.6f, key(KeyCode::E, false)},
            {10.0f, [](engine::World&) { ReportPlayground("pressed Interact"); }},
            {10.2f,
             [](engine::World&) {
                 StandAt({4.0f, 0.02f, 6.1f}, 0, 40);
             }},
            {10.7f, [](engine::World&) { ReportHands("at the table"); }},
            {10.7f, key(KeyCode::E, true)},
            {10.8f, key(KeyCode::E, false)},
            {11.0f,
             [](engine::World&) {
                 StandAt({1.5f, 0.02f, 8.6f}, 0, 0);
             }},
            {11.5f, [](engine::World&) { ReportHands("at the fuse panel"); }},
            {11.5f, key(KeyCode::E, true)},
            {11.6f, key(KeyCode::E, false)},
            {12.0f,
             [](engine::World&) {
                 // The report comes 3.5 s after the key press at 12.5 s, and W is pressed only
                 // then, so mounting has time to end before the climb starts.
                 StandAt({-12.0f, 0.02f, 8.6f}, 0, 0);
             }},
            {12.5f, [](engine::World&) { ReportHands("at the ladder"); }},
            {12.5f, key(KeyCode::E, true)},
            {12.6f, key(KeyCode::E, false)},
            {16.0f, [](engine::World&) { ReportPlayground("mounted the ladder"); }},
            {16.0f, key(KeyCode::W, true)},
            {18.0f, key(KeyCode::W, false)},
            {19.5f, [](engine::World&) { ReportPlayground("climbed"); }},
            {20.0f,
             [](engine::World&) {
                 // Two seconds are left for the fall before the report at 22.0 s.
                 StandAt({13.0f, 0.5f, -13.0f}, 0, 0);
             }},
            {22.0f, [](engine::World&) { ReportPlayground("stepped into the pit"); }},
        };
    }
    std::size_t next = 0;
    int lastScene = scene ? scene->Handle() : 0;
    for (int i = 0; i < frames && !world->QuitRequested(); ++i) {
        // The small tolerance absorbs rounding in the summed frame times: a clock reading 0.99999
        // still runs the entry at 1.0. It is a loop because entries share times, such as the three
        // at 5.0 s.
        while (next < script.size() && engine::Time::TimeSinceStart() + 1e-4f >= script[next].at)
            script[next++].run(*world);
        StepFrame(*world, frameTime);
        engine::Scene* s = world->ActiveScene();
        // Checked after the step, so a load is reported with the number of the frame in which the
        // new scene was first seen active.
        if (s && s->Handle() != lastScene) {
            lastScene = s->Handle();
            std::printf("frame %d: scene %d '%s' loaded\n", engine::Time::FrameCount(), s->BuildIndex(),
                        s->Name().c_str());
        }
    }
    // Also called when the frames ran out without a quit request, so both endings go through the
    // same quit path before the shutdown.
    world->Quit();
    world->Shutdown();
    std::printf("murel: stopped after %d frames, %.2f s of game time\n", engine::Time::FrameCount(),
                engine::Time::TimeSinceStart());
    return 0;
}

}  // namespace murel
