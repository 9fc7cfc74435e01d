#include "app/murel/StoryBot.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <type_traits>
#include <variant>

#include "app/common/Game.h"
#include "app/murel/StoryPlans.h"
#include "engine/core/GameObject.h"
#include "engine/core/KeyCode.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/view/Camera.h"
#include "engine/view/Screen.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "input/DesktopControls.h"
#include "input/InputBase.h"
#include "input/InputCtrl.h"
#include "menus/SaveSystem.h"

namespace murel {

using engine::Vector2;
using engine::Vector3;

// Errors and exceptions in the log fail the run: a player would have met a broken game.
struct StoryBot::LogWatch : engine::LogSink {
    std::vector<std::string> errors;
    void Write(engine::LogLevel level, std::string_view message) override {
        if (level != engine::LogLevel::Error && level != engine::LogLevel::Exception) return;
        // The settings holder reports a missing save as an error on every first start; that is
        // the game's way of saying there is nothing to load, not a fault.
        if (message.rfind("Save file not found in ", 0) == 0) return;
        errors.emplace_back(message);
    }
};

StoryBot::StoryBot(engine::World& world, Options options)
    : world_(world), options_(options), log_(std::make_shared<LogWatch>()) {
    const char* debug = std::getenv("MUREL_BOT_DEBUG");
    debug_ = debug && *debug && *debug != '0';
    engine::Debug::AddSink(log_);
}

StoryBot::~StoryBot() { engine::Debug::RemoveSink(log_); }

void StoryBot::Milestone(const std::string& text) {
    milestones_.push_back(text);
    std::printf("t=%7.2f milestone: %s\n", static_cast<float>(world_.Time().unscaledTime), text.c_str());
    std::fflush(stdout);
    if (onMilestone) onMilestone(text);
}

void StoryBot::Fail(const std::string& why) {
    if (!failure_.empty()) return;
    std::string step = step_ < plan_.size() ? plan_[step_]->name : "(no step)";
    failure_ = scene_ + " / " + step + ": " + why;
}

int StoryBot::Attempt(const std::string& scene) const {
    for (const auto& [name, count] : attempts_)
        if (name == scene) return count;
    return 0;
}

bool StoryBot::EndingChosen() const {
    for (const std::string& m : milestones_)
        if (m.rfind("ending chosen", 0) == 0) return true;
    return false;
}

void StoryBot::EnterScene(const std::string& name) {
    ReleaseAll();
    scene_ = name;
    auto it = std::find_if(attempts_.begin(), attempts_.end(), [&](const auto& a) { return a.first == name; });
    if (it == attempts_.end()) attempts_.emplace_back(name, 1);
    else ++it->second;
    Milestone("scene entered " + name + (Attempt(name) > 1 ? " (attempt " + std::to_string(Attempt(name)) + ")" : ""));
    plan_ = PlanForScene(name, *this, options_);
    step_ = 0;
    stepTime_ = 0.0f;
    lastProgressTime_ = 0.0f;
    lastProgressPoint_ = PlayerPosition();
    if (plan_.empty()) Fail("the scripted player has no plan for this scene");
}

void StoryBot::NextStep() {
    ReleaseAll();
    ++step_;
    stepTime_ = 0.0f;
    lastProgressTime_ = 0.0f;
    lastProgressPoint_ = PlayerPosition();
}

void StoryBot::BeforeFrame() {
    if (finished_ || Failed()) return;
    engine::Scene* active = world_.ActiveScene();
    std::string name = active ? active->Name() : "";
    if (name != scene_ || (active && active->Handle() != sceneHandle_)) {
        sceneHandle_ = active ? active->Handle() : 0;
        EnterScene(name);
        if (Failed()) return;
    }
    if (step_ >= plan_.size()) return;  // waiting for the scene to change
    Step& step = *plan_[step_];
    if (stepTime_ > step.limit) {
        Fail("no progress for " + std::to_string(static_cast<int>(step.limit)) + " s");
        return;
    }
    if (debug_ && static_cast<int>(stepTime_ * 2.0f) != static_cast<int>((stepTime_ - world_.Time().unscaledDeltaTime) * 2.0f)) {
        Vector3 p = PlayerPosition();
        Vector3 f = engine::Camera::main() ? engine::Camera::main()->transform()->Forward() : Vector3(0.0f);
        std::string seen = "nothing";
        engine::RaycastHit hit;
        if (engine::Physics::Raycast(p, f, &hit, 10.0f)) seen = hit.collider->gameObject()->Name();
        std::printf("  [%s] t=%.1f eyes (%.2f, %.2f, %.2f) looking (%.2f, %.2f, %.2f) at %s, interact %s\n",
                    step.name.c_str(), stepTime_, p.x, p.y, p.z, f.x, f.y, f.z, seen.c_str(),
                    InteractShown() ? "shown" : "hidden");
        // MUREL_BOT_WATCH=NAME also follows one object of the scene.
        if (const char* watch = std::getenv("MUREL_BOT_WATCH"); watch && *watch)
            if (engine::GameObject* go = Find(watch)) {
                Vector3 w = go->transform()->Position();
                std::printf("    %s at (%.2f, %.2f, %.2f)\n", watch, w.x, w.y, w.z);
            }
    }
    if (step.tick(*this) == Status::Done) {
        if (!step.milestone.empty()) Milestone(step.milestone);
        if (step.finishes) {
            finished_ = true;
            ReleaseAll();
            return;
        }
        NextStep();
    }
    for (int k : held_) world_.SetKey(static_cast<engine::KeyCode>(k), true);
}

void StoryBot::AfterFrame() {
    stepTime_ += world_.Time().unscaledDeltaTime;
    if (pressPending_) {
        if (auto* es = engine::EventSystem::current()) es->PointerUp(-1, pressPoint_);
        pressPending_ = false;
    }
    if (!log_->errors.empty() && !Failed()) Fail("an error was logged: " + log_->errors.front());
}

void StoryBot::Hold(int key, bool down) {
    auto it = std::find(held_.begin(), held_.end(), key);
    if (down && it == held_.end()) held_.push_back(key);
    if (!down && it != held_.end()) {
        held_.erase(it);
        world_.SetKey(static_cast<engine::KeyCode>(key), false);
    }
}

void StoryBot::ReleaseAll() {
    for (int k : held_) world_.SetKey(static_cast<engine::KeyCode>(k), false);
    held_.clear();
    tapKey_ = -1;
}

void StoryBot::Look(Vector2 pixels) { world_.AddMouseDelta(pixels); }

namespace {

float WrapDegrees(float d) {
    while (d > 180.0f) d -= 360.0f;
    while (d < -180.0f) d += 360.0f;
    return d;
}

// Mouse pixels for an angle: proportional, so the view settles without overshooting however the
// look sensitivity is set, and capped so it turns like a hand on a mouse.
float PixelsFor(float degrees) { return std::clamp(degrees * 6.0f, -400.0f, 400.0f); }

}  // namespace

bool StoryBot::Face(const Vector3& point, float tolerance, bool pitchToo) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return false;
    const engine::Transform* t = cam->transform();
    Vector3 from = t->Position();
    Vector3 to = point - from;
    Vector3 fwd = t->Forward();
    float wantYaw = std::atan2(to.x, to.z) * 57.29578f;
    float haveYaw = std::atan2(fwd.x, fwd.z) * 57.29578f;
    float yawErr = WrapDegrees(wantYaw - haveYaw);
    float flat = std::sqrt(to.x * to.x + to.z * to.z);
    float wantPitch = -std::atan2(to.y, std::max(flat, 1e-3f)) * 57.29578f;  // positive looks down
    float havePitch = -std::asin(std::clamp(fwd.y, -1.0f, 1.0f)) * 57.29578f;
    float pitchErr = pitchToo ? wantPitch - havePitch : 0.0f;
    // A positive horizontal look turns right; a positive vertical one looks up.
    Look({PixelsFor(yawErr), -PixelsFor(pitchErr)});
    return std::fabs(yawErr) <= tolerance && std::fabs(pitchErr) <= tolerance * 2.0f;
}

bool StoryBot::WalkTo(const Vector3& point, float radius, bool sprint) {
    Vector3 p = PlayerPosition();
    float dx = point.x - p.x, dz = point.z - p.z;
    float dist = std::sqrt(dx * dx + dz * dz);
    if (dist <= radius) {
        Hold(static_cast<int>(engine::KeyCode::W), false);
        Hold(static_cast<int>(engine::KeyCode::LeftShift), false);
        return true;
    }
    Vector3 eye = p;
    if (engine::Camera* cam = engine::Camera::main()) eye.y = cam->transform()->Position().y;
    bool facing = Face({point.x, eye.y, point.z}, 20.0f, true);
    // Progress: a metre closer, or it counts as stuck and tries a jump and a side step.
    float now = stepTime_;
    Vector3 moved = p - lastProgressPoint_;
    if (std::sqrt(moved.x * moved.x + moved.z * moved.z) > 1.0f) {
        lastProgressPoint_ = p;
        lastProgressTime_ = now;
    } else if (now - lastProgressTime_ > 2.0f && now > unstickUntil_) {
        unstickUntil_ = now + 0.6f;
        lastProgressTime_ = now;
    }
    bool unsticking = now < unstickUntil_;
    Hold(static_cast<int>(engine::KeyCode::Space), unsticking && now > unstickUntil_ - 0.15f);
    Hold(static_cast<int>(engine::KeyCode::A), unsticking);
    Hold(static_cast<int>(engine::KeyCode::W), facing || unsticking);
    Hold(static_cast<int>(engine::KeyCode::LeftShift), sprint && facing);
    return false;
}

engine::GameObject* StoryBot::Find(const std::string& path) const {
    // "Door/Hinge/Panel": the first active object named "Door", then its descendants by name.
    auto slash = path.find('/');
    engine::GameObject* root = engine::GameObject::Find(path.substr(0, slash));
    if (!root || slash == std::string::npos) return root;
    engine::Transform* t = root->transform()->Find(path.substr(slash + 1));
    return t ? t->gameObject() : nullptr;
}

bool StoryBot::Tap(int key) {
    // Down in one frame, up in the next, as a finger tapping a button.
    if (tapKey_ == key) {
        Hold(key, false);
        tapKey_ = -1;
        return true;
    }
    Hold(key, true);
    tapKey_ = key;
    return false;
}

Vector3 StoryBot::AimPoint(engine::GameObject* target) const {
    // The middle of what can be touched: the collider's centre, else the object's origin.
    if (auto* c = target->GetComponent<engine::Collider>()) return target->transform()->TransformPoint(c->center);
    return target->transform()->Position();
}

bool StoryBot::InteractWith(const std::string& path, float reach) {
    // A tap under way is finished first: what was tapped may be gone already (a picked-up tool).
    if (tapKey_ == static_cast<int>(engine::KeyCode::E)) return Tap(static_cast<int>(engine::KeyCode::E));
    engine::GameObject* target = Find(path);
    if (!target) return false;
    Vector3 point = AimPoint(target);
    Vector3 p = PlayerPosition();
    float dx = point.x - p.x, dz = point.z - p.z;
    bool near = std::sqrt(dx * dx + dz * dz) <= reach;
    if (!near) {
        WalkTo(point, reach * 0.8f);
        return false;
    }
    Hold(static_cast<int>(engine::KeyCode::W), false);
    Hold(static_cast<int>(engine::KeyCode::LeftShift), false);
    bool facing = Face(point, 3.0f);
    if (facing && InteractShown()) Tap(static_cast<int>(engine::KeyCode::E));
    return false;
}

bool StoryBot::Click(const std::string& objectName) {
    engine::GameObject* go = Find(objectName);
    if (!go || pressPending_) return false;
    auto* rect = go->GetComponent<engine::RectTransform>();
    auto* es = engine::EventSystem::current();
    if (!rect || !es) return false;
    Vector3 corners[4];
    rect->GetWorldCorners(corners);
    Vector2 centre{(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
    es->PointerMove(-1, centre);
    es->PointerDown(-1, centre, engine::PointerButton::Left);
    pressPending_ = true;
    pressPoint_ = centre;
    return true;
}

bool StoryBot::InteractShown() const {
    InputBase* control = nullptr;
    if (!InputCtrl::TryFind("Interact", control) || !control) return false;
    return control->gameObject()->activeInHierarchy() && control->isActiveAndEnabled();
}

Vector3 StoryBot::PlayerPosition() const {
    // Where the player's eyes are: the live camera follows the walking or the climbing body.
    if (engine::Camera* cam = engine::Camera::main()) return cam->transform()->Position();
    return Vector3(0.0f);
}

namespace {

void PrintSave() {
    std::optional<PlayerData> save = SaveSystem::LoadPlayer();
    if (!save) {
        std::printf("final save: none\n");
        return;
    }
    std::printf("final save:");
    for (const PlayerData::Member& m : PlayerData::Members()) {
        std::visit(
            [&](auto field) {
                using T = std::remove_cvref_t<decltype((*save).*field)>;
                if constexpr (std::is_same_v<T, bool>) std::printf(" %.*s=%s", int(m.name.size()), m.name.data(),
                                                                   (*save).*field ? "true" : "false");
                else if constexpr (std::is_same_v<T, float>)
                    std::printf(" %.*s=%g", int(m.name.size()), m.name.data(), double((*save).*field));
                else std::printf(" %.*s=%d", int(m.name.size()), m.name.data(), int((*save).*field));
            },
            m.field);
    }
    std::printf("\n");
}

}  // namespace

namespace {

// Pictures for the tour: drawn only on the frames that are kept, so the run stays fast.
struct Tour {
    std::string folder;
    std::string prefix;
    std::unique_ptr<engine::render::Window> window;
    std::unique_ptr<engine::render::Renderer> renderer;
    struct Shot {
        double at;
        std::string file;
    };
    std::vector<Shot> due;
    int count = 0;

    static std::string Slug(const std::string& text) {
        std::string out;
        for (char c : text) {
            if (std::isalnum(static_cast<unsigned char>(c))) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            else if (!out.empty() && out.back() != '-') out += '-';
        }
        while (!out.empty() && out.back() == '-') out.pop_back();
        return out;
    }
    void Schedule(double now, const std::string& milestone) {
        char number[16];
        std::snprintf(number, sizeof number, "%02d", ++count);
        due.push_back({now + 1.0, folder + "/" + prefix + number + "-" + Slug(milestone) + ".png"});
    }
    void Take(engine::World& world) {
        double now = world.Time().unscaledTime;
        for (auto it = due.begin(); it != due.end();) {
            if (it->at > now) {
                ++it;
                continue;
            }
            renderer->Draw(world, window->Width(), window->Height());
            if (window->SaveScreenshot(it->file)) std::printf("murel: tour picture %s\n", it->file.c_str());
            window->Present();
            it = due.erase(it);
        }
    }
};

}  // namespace

int RunStory(const GameOptions& options, StoryBot::Options botOptions, float frameTime, float limitSeconds,
             const std::string& tourFolder, const std::string& fromScene) {
    std::unique_ptr<Tour> tour;
    if (!tourFolder.empty()) {
        tour = std::make_unique<Tour>();
        tour->folder = tourFolder;
        tour->prefix = botOptions.ending == Ending::Disrupt ? "disrupt-" : "restore-";
        engine::render::WindowOptions wo;
        wo.vsync = false;
        try {
            tour->window = engine::render::OpenWindow(wo);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "murel: the tour needs a window (SDL_VIDEODRIVER=offscreen works without a display): %s\n",
                         e.what());
            return 1;
        }
        tour->renderer = std::make_unique<engine::render::Renderer>();
    }
    auto world = CreateGameWorld(options);
    engine::Screen::SetSize(tour ? tour->window->Width() : 1280, tour ? tour->window->Height() : 720);
    world->Boot();
    if (!fromScene.empty()) {
        int index = world->BuildIndexOf(fromScene);
        if (index < 0) {
            std::fprintf(stderr, "murel: the build list has no scene '%s'\n", fromScene.c_str());
            return 1;
        }
        world->LoadSceneNow(index);
    }
    // The scripted player sits at a keyboard: the desktop control set posts its input.
    CreateDesktopControls(world->DontDestroyOnLoadScene());
    StoryBot bot(*world, botOptions);
    if (tour) bot.onMilestone = [&](const std::string& m) { tour->Schedule(world->Time().unscaledTime, m); };
    const char* ending = botOptions.ending == Ending::Disrupt ? "disrupt" : "restore";
    std::printf("murel: the scripted player plays the story to the %s ending at %.4f s a frame\n", ending, frameTime);
    while (!world->QuitRequested() && !bot.Finished() && !bot.Failed()) {
        if (world->Time().unscaledTime > limitSeconds) {
            bot.Fail("the story took longer than " + std::to_string(static_cast<int>(limitSeconds)) + " s");
            break;
        }
        bot.BeforeFrame();
        world->Step(frameTime);
        bot.AfterFrame();
        if (tour) tour->Take(*world);
    }
    int rc = 0;
    if (bot.Failed()) {
        std::printf("murel: the story failed at %s\n", bot.Failure().c_str());
        rc = 2;
    } else if (!bot.Finished()) {
        std::printf("murel: the game quit before the story ended\n");
        rc = 2;
    }
    world->Quit();
    PrintSave();
    if (rc == 0) {
        std::optional<PlayerData> save = SaveSystem::LoadPlayer();
        bool endingKept = save && (botOptions.ending == Ending::Disrupt ? save->nukedEnding : save->scapeEnding);
        if (!save || !save->finishedTheGame || !endingKept) {
            std::printf("murel: the final save lacks finishedTheGame or the %s ending's milestone\n", ending);
            rc = 2;
        } else {
            std::printf("murel: the story was finished to the %s ending in %.1f s of game time\n", ending,
                        static_cast<float>(world->Time().unscaledTime));
        }
    }
    world->Shutdown();
    return rc;
}

}  // namespace murel
