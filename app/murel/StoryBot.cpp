#include "app/murel/StoryBot.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <type_traits>
#include <variant>

#include "app/common/Game.h"
#include "app/murel/ShownTexts.h"
#include "menus/Captions.h"
#include "menus/Language.h"
#include "app/murel/StoryPlans.h"
#include "engine/core/GameObject.h"
#include "engine/core/KeyCode.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/RectTransform.h"
#include "engine/view/Camera.h"
#include "engine/view/Screen.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/ui/Canvas.h"
#include "input/Cursor.h"
#include "input/DesktopControls.h"
#include "input/InputBase.h"
#include "input/InputCtrl.h"
#include "input/InputTouchPad.h"
#include "input/PadMapping.h"
#include "input/TouchScreen.h"
#include "menus/SaveSystem.h"

namespace murel {

using engine::Vector2;
using engine::Vector3;

namespace {
// Errors and exceptions in the log fail the run: a player would have met a broken game. The
// settings holder reports a missing save as an error on every first start; that is the game's
// way of saying there is nothing to load, not a fault.
bool FailsTheRun(engine::LogLevel level, std::string_view message) {
    if (level != engine::LogLevel::Error && level != engine::LogLevel::Exception) return false;
    return message.rfind("Save file not found in ", 0) != 0;
}

// Errors logged while the game starts, before the scripted player watches the log: a store
// that cannot be opened, a first scene that does not load.
struct StartWatch : engine::LogSink {
    std::vector<std::string> errors;
    void Write(engine::LogLevel level, std::string_view message) override {
        if (FailsTheRun(level, message)) errors.emplace_back(message);
    }
};
}  // namespace

struct StoryBot::LogWatch : engine::LogSink {
    std::vector<std::string> errors;
    void Write(engine::LogLevel level, std::string_view message) override {
        if (FailsTheRun(level, message)) errors.emplace_back(message);
    }
};

StoryBot::StoryBot(engine::World& world, Options options)
    : world_(world), options_(options), log_(std::make_shared<LogWatch>()) {
    // An empty value or one starting with 0 counts as off, so MUREL_BOT_DEBUG=0 behaves as if the
    // variable were not set.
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
    // Only the first reason is kept, so the report names the scene and step where things first
    // went wrong, even if one call to PostFingers finds several problems.
    if (!failure_.empty()) return;
    // step_ is past the end while a finished plan waits for the next scene, and also when the plan
    // is empty, so the name needs this guard.
    std::string step = step_ < plan_.size() ? plan_[step_]->name : "(no step)";
    failure_ = scene_ + " / " + step + ": " + why;
}

// Zero means the scene was never entered. The first entry counts as 1, so the milestone mentions
// an attempt only from the second one on.
int StoryBot::Attempt(const std::string& scene) const {
    for (const auto& [name, count] : attempts_)
        if (name == scene) return count;
    return 0;
}

// Read back from the milestone texts: a step's milestone has to begin with these exact words for
// this to become true, so rewording one there changes the answer here.
bool StoryBot::EndingChosen() const {
    for (const std::string& m : milestones_)
        if (m.rfind("ending chosen", 0) == 0) return true;
    return false;
}

void StoryBot::EnterScene(const std::string& name) {
    ReleaseAll();
    scene_ = name;
    auto it = std::find_if(attempts_.begin(), attempts_.end(), [&](const auto& a) { return a.first == name; });
    if (it == attempts_.end())
        attempts_.emplace_back(name, 1);
    else
        ++it->second;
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
    RunStep();
    PostInput();
}

void StoryBot::RunStep() {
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
    if (debug_ &&
        static_cast<int>(stepTime_ * 2.0f) != static_cast<int>((stepTime_ - world_.Time().unscaledDeltaTime) * 2.0f)) {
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
}

void StoryBot::PostInput() {
    if (options_.touch) {
        PostFingers();
        return;
    }
    if (options_.pad) {
        PostPad();
        return;
    }
    for (int k : held_) world_.SetKey(static_cast<engine::KeyCode>(k), true);
}

void StoryBot::AfterFrame() {
    stepTime_ += world_.Time().unscaledDeltaTime;
    if (pressPending_) {
        // The press made by Click is let go only after the world has stepped, so the game sees the
        // pointer down for one full frame. The id has to match the one Click pressed with.
        if (auto* es = engine::EventSystem::current()) es->PointerUp(options_.touch ? TapFinger : -1, pressPoint_);
        pressPending_ = false;
    }
    if (!log_->errors.empty() && !Failed()) Fail("an error was logged: " + log_->errors.front());
}

void StoryBot::Hold(int key, bool down) {
    auto it = std::find(held_.begin(), held_.end(), key);
    if (down && it == held_.end()) held_.push_back(key);
    if (!down && it != held_.end()) {
        held_.erase(it);
        // On a touch screen the finger lifts, on a pad the button, when the input is posted.
        if (!options_.touch && !options_.pad) world_.SetKey(static_cast<engine::KeyCode>(key), false);
    }
}

void StoryBot::ReleaseAll() {
    if (!options_.touch && !options_.pad)
        for (int k : held_) world_.SetKey(static_cast<engine::KeyCode>(k), false);
    held_.clear();
    tapKey_ = -1;
    screenHeld_ = false;
}

void StoryBot::Look(Vector2 pixels) {
    if (options_.touch || options_.pad)
        lookPixels_ += pixels;
    else
        world_.AddMouseDelta(pixels);
}

void StoryBot::HoldScreen(bool down) { screenHeld_ = down && (options_.touch || options_.pad); }

// ---- fingers on the on-screen controls ----

namespace {

struct ScreenRect {
    Vector2 centre{0.0f}, half{0.0f};
};

// Where an object's rectangle lies on the screen (overlay canvases: canvas space is screen space).
bool RectOnScreen(engine::GameObject* go, ScreenRect& out) {
    auto* rect = go ? go->GetComponent<engine::RectTransform>() : nullptr;
    if (!rect) return false;
    Vector3 corners[4];
    rect->GetWorldCorners(corners);
    out.centre = {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
    // Corners 0 and 2 are opposite each other. The absolute value keeps the half size positive for
    // a rectangle that is mirrored by a negative scale.
    out.half = {std::fabs(corners[2].x - corners[0].x) * 0.5f, std::fabs(corners[2].y - corners[0].y) * 0.5f};
    return true;
}

// The shown on-screen control posting `key`, or null.
engine::GameObject* ShownControl(const char* key) {
    InputBase* control = nullptr;
    if (!InputCtrl::TryFind(key, control) || !control || !control->isActiveAndEnabled()) return nullptr;
    return control->gameObject();
}

// Whether a finger put down at `point` lands on `control` (and not on something drawn over it).
bool Lands(Vector2 point, engine::GameObject* control) {
    // The topmost hit may be a child of the control, such as a label inside a button, so the walk
    // goes up the parents until it meets the control or runs out.
    for (engine::GameObject* hit = engine::EventSystem::RaycastTopmost(point); hit;) {
        if (hit == control) return true;
        engine::Transform* parent = hit->transform()->Parent();
        hit = parent ? parent->gameObject() : nullptr;
    }
    return false;
}

struct ButtonFinger {
    engine::KeyCode key;
    const char* control;
    int finger;
};
// The keys a plan holds and the on-screen buttons a thumb holds for them.
const ButtonFinger ButtonFingers[] = {
    {engine::KeyCode::Space, "Jump", 2}, {engine::KeyCode::LeftShift, "Sprint", 3}, {engine::KeyCode::C, "Crouch", 4},
    {engine::KeyCode::E, "Interact", 5}, {engine::KeyCode::Escape, "Pause", 6},
};

}  // namespace

void StoryBot::Press(int id, Vector2 at) {
    if (auto* es = engine::EventSystem::current()) es->PointerDown(id, at);
    fingers_[id] = {true, at};
    ++touches_[id];
}

std::string StoryBot::TouchCounts() const {
    static const char* const names[] = {"Move",     "Look",  "Jump", "Sprint", "Crouch",
                                        "Interact", "Pause", "menu", "screen"};
    std::string out;
    for (int i = 0; i < 9; ++i)
        out += std::string(out.empty() ? "" : ", ") + names[i] + " " + std::to_string(touches_[i]);
    return out;
}

void StoryBot::MoveFinger(int id, Vector2 to) {
    if (auto* es = engine::EventSystem::current()) es->PointerMove(id, to);
    fingers_[id].at = to;
}

void StoryBot::Lift(int id) {
    if (auto* es = engine::EventSystem::current()) es->PointerUp(id, fingers_[id].at);
    fingers_[id].down = false;
}

void StoryBot::PostFingers() {
    auto* es = engine::EventSystem::current();
    // Presses belong to the dispatcher that took them; a new scene's dispatcher knows none.
    if (es != fingerDispatcher_) {
        for (Finger& f : fingers_) f.down = false;
        fingerDispatcher_ = es;
    }
    Vector2 lookPixels = lookPixels_;
    lookPixels_ = Vector2(0.0f);
    if (!es) return;
    auto held = [&](engine::KeyCode k) {
        return std::find(held_.begin(), held_.end(), static_cast<int>(k)) != held_.end();
    };
    for (int k : held_) {
        auto kc = static_cast<engine::KeyCode>(k);
        bool known = kc == engine::KeyCode::W || kc == engine::KeyCode::A || kc == engine::KeyCode::S ||
                     kc == engine::KeyCode::D;
        for (const ButtonFinger& b : ButtonFingers) known = known || b.key == kc;
        if (!known)
            Fail("the scripted player holds key " + std::to_string(k) + ", which no on-screen control stands for");
    }

    // The left thumb on the joystick: pressed inside it, pushed past its rim the way to go.
    Vector2 move{(held(engine::KeyCode::D) ? 1.0f : 0.0f) - (held(engine::KeyCode::A) ? 1.0f : 0.0f),
                 (held(engine::KeyCode::W) ? 1.0f : 0.0f) - (held(engine::KeyCode::S) ? 1.0f : 0.0f)};
    engine::GameObject* stick = ShownControl("Move");
    ScreenRect r;
    if (glm::length(move) > 0.0f && stick && RectOnScreen(stick, r)) {
        Vector2 way = glm::normalize(move);
        if (!fingers_[StickFinger].down) {
            Vector2 at = r.centre + way * r.half * 0.5f;
            if (!Lands(at, stick)) Fail("a thumb on the Move joystick lands on something else");
            Press(StickFinger, at);
        }
        Vector2 to = r.centre + way * r.half * 1.1f;
        if (to != fingers_[StickFinger].at) MoveFinger(StickFinger, to);
    } else if (fingers_[StickFinger].down) {
        Lift(StickFinger);
    }

    // The right thumb swipes the look pad from a resting point; near the screen's edge it lifts
    // and comes down at the resting point again.
    engine::GameObject* pad = ShownControl("Look");
    if (lookPixels != Vector2(0.0f) && pad && RectOnScreen(pad, r)) {
        // The plan aims in mouse pixels: the swipe turns the view as far as that mouse move would.
        if (auto* touch = pad->GetComponent<InputTouchPad>(); touch && touch->sensitivity > 0.0f) {
            auto* canvas = pad->GetComponentInParent<engine::Canvas>();
            const float scale = canvas ? std::max(canvas->scaleFactor(), 1e-3f) : 1.0f;
            lookPixels *= MouseLook::DefaultSensitivity * scale / touch->sensitivity;
        }
        Vector2 home = r.centre;
        const Vector2 tries[] = {{0.5f, 0.2f}, {0.0f, 0.2f}, {0.3f, 0.5f}, {-0.5f, 0.6f}, {0.0f, 0.0f}, {-0.6f, -0.1f}};
        bool found = false;
        for (Vector2 t : tries)
            if (Vector2 p = r.centre + t * r.half; Lands(p, pad)) {
                home = p;
                found = true;
                break;
            }
        // Something drawn over the whole pad (the credits, a menu) takes the swipe: none is made. A
        // pad covered while the plan needs to look fails the step that cannot turn.
        const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
        Vector2 to = fingers_[LookFinger].at + lookPixels;
        bool offScreen = to.x < 1.0f || to.y < 1.0f || to.x > w - 1.0f || to.y > h - 1.0f;
        if (fingers_[LookFinger].down && offScreen) Lift(LookFinger);
        if (!fingers_[LookFinger].down && found) {
            Press(LookFinger, home);
            to = home + lookPixels;
        }
        if (fingers_[LookFinger].down) MoveFinger(LookFinger, to);
    } else if (fingers_[LookFinger].down) {
        Lift(LookFinger);
    }

    // Thumbs on the buttons: down while the plan holds the key, on the button only once it shows.
    for (const ButtonFinger& b : ButtonFingers) {
        bool want = held(b.key);
        Finger& f = fingers_[b.finger];
        if (want && !f.down) {
            engine::GameObject* button = ShownControl(b.control);
            if (button && RectOnScreen(button, r)) {
                if (!Lands(r.centre, button))
                    Fail(std::string("the ") + b.control + " button is covered by something else");
                Press(b.finger, r.centre);
            }
        } else if (!want && f.down) {
            Lift(b.finger);
        }
    }

    // A finger resting on the picture, away from every control.
    Finger& screen = fingers_[ScreenFinger];
    if (screenHeld_ && !screen.down) {
        Vector2 at{engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f};
        Press(ScreenFinger, at);
    } else if (!screenHeld_ && screen.down) {
        Lift(ScreenFinger);
    }
}

// ---- a game controller in the player's hands ----

namespace {
const char* const PadPartNames[] = {"Move",    "Look",  "South", "East",       "shoulder",
                                    "trigger", "Start", "d-pad", "stick steps"};

Vector2 CentreOnScreen(engine::GameObject* go) {
    ScreenRect r;
    return RectOnScreen(go, r) ? r.centre : Vector2(0.0f);
}
}  // namespace

std::string StoryBot::PadCounts() const {
    std::string out;
    for (int i = 0; i < PadParts; ++i)
        out += std::string(out.empty() ? "" : ", ") + PadPartNames[i] + " " + std::to_string(padPresses_[i]);
    return out;
}

bool StoryBot::PressWithPad(engine::GameObject* go) {
    using engine::render::PadButton;
    if (padTap_ >= 0) return false;  // the last tap is still under the thumb
    auto* es = engine::EventSystem::current();
    auto* target = go->GetComponent<engine::Selectable>();
    if (!es || !target || !target->IsInteractable()) return false;
    // A player presses what shows: a button still fading in is waited for.
    if (const engine::Graphic* g = target->targetGraphic.Get(); g && g->EffectiveAlpha() < 0.5f) return false;
    auto tap = [&](PadPart part, PadButton button, Vector2 stick = Vector2(0.0f)) {
        padTap_ = part;
        padTapButton_ = button;
        padTapStick_ = stick;
    };
    // A page's way back is East, wherever the focus is.
    if (auto* button = dynamic_cast<engine::Button*>(target); button && button->cancel) {
        tap(PadEast, PadButton::East);
        return true;
    }
    engine::GameObject* selected = es->currentSelectedGameObject();
    if (selected == go) {
        tap(PadSouth, PadButton::South);
        return true;
    }
    // One step of the focus towards the button, along the axis it is furthest on. Left and right
    // would step a slider's value instead: from a slider the focus goes up or down.
    const Vector2 d = CentreOnScreen(go) - (selected ? CentreOnScreen(selected) : CentreOnScreen(go) + Vector2(0, 1));
    const bool fromSlider = selected && selected->GetComponent<engine::Slider>();
    const bool vertical = fromSlider || std::fabs(d.y) >= std::fabs(d.x);
    Vector2 way = vertical ? Vector2(0.0f, d.y > 0.0f ? 1.0f : -1.0f) : Vector2(d.x > 0.0f ? 1.0f : -1.0f, 0.0f);
    // Every other step is made with the left stick, the rest with the d-pad.
    if (padSteps_++ % 2 == 1) {
        tap(PadStick, PadButton::South, way);
    } else {
        const PadButton button =
            vertical ? (way.y > 0 ? PadButton::Up : PadButton::Down) : (way.x > 0 ? PadButton::Right : PadButton::Left);
        tap(PadDpad, button);
    }
    return false;
}

void StoryBot::PostPad() {
    using engine::KeyCode;
    using engine::render::PadAxis;
    using engine::render::PadButton;
    const Vector2 lookPixels = lookPixels_;
    lookPixels_ = Vector2(0.0f);
    if (!pad_) {
        Fail("there is no game controller to play with");
        return;
    }
    auto held = [&](KeyCode k) { return std::find(held_.begin(), held_.end(), static_cast<int>(k)) != held_.end(); };
    for (int k : held_) {
        auto kc = static_cast<KeyCode>(k);
        if (kc != KeyCode::W && kc != KeyCode::A && kc != KeyCode::S && kc != KeyCode::D && kc != KeyCode::Space &&
            kc != KeyCode::LeftShift && kc != KeyCode::C && kc != KeyCode::E && kc != KeyCode::Escape)
            Fail("the scripted player holds key " + std::to_string(k) + ", which no pad button stands for");
    }
    // A menu tap is down for one frame and up in the next.
    int tap = -1;
    if (padTap_ >= 0 && !padTapDown_) {
        tap = padTap_;
        padTapDown_ = true;
    } else if (padTap_ >= 0) {
        padTap_ = -1;
        padTapDown_ = false;
    }
    auto tapped = [&](PadButton b) {
        return (tap == PadSouth || tap == PadEast || tap == PadDpad) && padTapButton_ == b;
    };

    Vector2 move{(held(KeyCode::D) ? 1.0f : 0.0f) - (held(KeyCode::A) ? 1.0f : 0.0f),
                 (held(KeyCode::W) ? 1.0f : 0.0f) - (held(KeyCode::S) ? 1.0f : 0.0f)};
    if (glm::length(move) > 0.0f) move = glm::normalize(move);
    if (tap == PadStick) move = padTapStick_;
    // The right thumb: the turn the plan asks for, in the desktop set's mouse scale (0.1 of
    // "Look" a pixel), as the stick deflection that turns that far in one frame.
    const float dt = world_.Time().unscaledDeltaTime > 0.0f ? world_.Time().unscaledDeltaTime : 1.0f / 60.0f;
    const Vector2 look = pad_mapping::StickForLook(lookPixels * 0.1f, dt);
    pad_->SetAxis(PadAxis::LeftX, move.x);
    pad_->SetAxis(PadAxis::LeftY, move.y);
    pad_->SetAxis(PadAxis::RightX, look.x);
    pad_->SetAxis(PadAxis::RightY, look.y);

    bool now[PadParts] = {};
    now[PadMove] = glm::length(move) > 0.0f && tap != PadStick;
    now[PadLook] = glm::length(look) > 0.0f;
    now[PadSouth] = held(KeyCode::Space) || screenHeld_ || tapped(PadButton::South);
    now[PadEast] = held(KeyCode::C) || tapped(PadButton::East);
    now[PadShoulder] = held(KeyCode::LeftShift);
    now[PadTrigger] = held(KeyCode::E);
    now[PadStart] = held(KeyCode::Escape);
    now[PadDpad] = tap == PadDpad;
    now[PadStick] = tap == PadStick;
    pad_->SetButton(PadButton::South, now[PadSouth]);
    pad_->SetButton(PadButton::East, now[PadEast]);
    pad_->SetButton(PadButton::LeftShoulder, now[PadShoulder]);
    pad_->SetAxis(PadAxis::RightTrigger, now[PadTrigger] ? 1.0f : 0.0f);
    pad_->SetButton(PadButton::Start, now[PadStart]);
    for (PadButton b : {PadButton::Up, PadButton::Down, PadButton::Left, PadButton::Right})
        pad_->SetButton(b, tapped(b));
    for (int i = 0; i < PadParts; ++i) {
        if (now[i] && !padHeld_[i]) ++padPresses_[i];
        padHeld_[i] = now[i];
    }
}

namespace {

// Brings a difference of angles into -180 to 180, so the turn takes the short way round. Facing
// 170 and wanting -170 gives -340, which becomes 20: a small turn to the right.
float WrapDegrees(float d) {
    while (d > 180.0f) d -= 360.0f;
    while (d < -180.0f) d += 360.0f;
    return d;
}

// Mouse pixels for an angle: proportional, so the view settles without overshooting however the
// look sensitivity is set, and capped so it turns like a hand on a mouse.
float PixelsFor(float degrees) { return std::clamp(degrees * 6.0f, -400.0f, 400.0f); }

}  // namespace

// Asks for one frame's worth of turning and tells whether the view was already within tolerance
// before it, so a step calls it each frame until it returns true. An error of 10 degrees asks for
// 60 pixels, while 90 degrees would ask for 540 and is held to 400.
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
    // Rounding can leave the component a hair beyond 1, where asin would give NaN and spoil the
    // look movement.
    float havePitch = -std::asin(std::clamp(fwd.y, -1.0f, 1.0f)) * 57.29578f;
    // Without pitch the error is zero, so the view keeps its height and the test below depends on
    // the yaw alone.
    float pitchErr = pitchToo ? wantPitch - havePitch : 0.0f;
    // A positive horizontal look turns right; a positive vertical one looks up.
    Look({PixelsFor(yawErr), -PixelsFor(pitchErr)});
    // Pitch gets twice the room: a tolerance of 3 accepts 3 degrees sideways and 6 up or down.
    return std::fabs(yawErr) <= tolerance && std::fabs(pitchErr) <= tolerance * 2.0f;
}

// Heads for the point in a straight line, with no path finding, so a plan has to supply points
// that lead around walls. Call it each frame until it returns true; the keys it holds stay down
// between calls.
bool StoryBot::WalkTo(const Vector3& point, float radius, bool sprint) {
    Vector3 p = PlayerPosition();
    float dx = point.x - p.x, dz = point.z - p.z;
    // Height is left out, so a point counts as reached when the player stands above or below it.
    float dist = std::sqrt(dx * dx + dz * dz);
    if (dist <= radius) {
        Hold(static_cast<int>(engine::KeyCode::W), false);
        Hold(static_cast<int>(engine::KeyCode::LeftShift), false);
        return true;
    }
    Vector3 eye = p;
    if (engine::Camera* cam = engine::Camera::main()) eye.y = cam->transform()->Position().y;
    // The target is put at eye height, which levels the view while walking. The 20 degrees are
    // wide enough to set off before the turn is complete.
    bool facing = Face({point.x, eye.y, point.z}, 20.0f, true);
    // Progress: a metre closer, or it counts as stuck and tries a jump and a side step.
    float now = stepTime_;
    // Measured from the last noted point and not from the previous frame, so slow movement adds
    // up. Any horizontal direction counts, not only towards the goal.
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
    // Without a slash the position is npos, and substr then returns the whole path, so a plain
    // name takes the same route.
    engine::GameObject* root = engine::GameObject::Find(path.substr(0, slash));
    if (!root || slash == std::string::npos) return root;
    engine::Transform* t = root->transform()->Find(path.substr(slash + 1));
    return t ? t->gameObject() : nullptr;
}

// Needs two calls in successive frames: the first holds the key and returns false, the second
// releases it and returns true. A caller that stops after the first leaves the key down until
// ReleaseAll.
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

// Walks up to the object, turns to it and taps E once the Interact control shows. Called each
// frame, it returns true only in the frame that releases the tap. A missing object just gives
// false, which leaves it to the step's time limit to end a hopeless wait.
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
        // The smaller radius keeps WalkTo from stopping short. With a reach of 2 it would stop at
        // 1.6, but the test above already takes over at 2.
        WalkTo(point, reach * 0.8f);
        return false;
    }
    // WalkTo is not called any more once the target is near, so its keys have to be let go here or
    // the player would walk on into the object.
    Hold(static_cast<int>(engine::KeyCode::W), false);
    Hold(static_cast<int>(engine::KeyCode::LeftShift), false);
    bool facing = Face(point, 3.0f);
    // The result is ignored because a first tap call returns false; the check at the top completes
    // the tap in the next frame, whether or not the view still faces the target.
    if (facing && InteractShown()) Tap(static_cast<int>(engine::KeyCode::E));
    return false;
}

bool StoryBot::Click(const std::string& objectName) {
    engine::GameObject* go = Find(objectName);
    if (!go || pressPending_) return false;
    if (options_.pad) return PressWithPad(go);
    // A captured cursor stays where the window holds it, hidden: a player's mouse cannot
    // reach the button. A finger can.
    if (!options_.touch && (Cursor::lockState == CursorLockMode::Locked || !Cursor::visible)) return false;
    auto* rect = go->GetComponent<engine::RectTransform>();
    auto* es = engine::EventSystem::current();
    if (!rect || !es) return false;
    Vector3 corners[4];
    rect->GetWorldCorners(corners);
    Vector2 centre{(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
    if (options_.touch) {
        // A finger taps it: no pointer hovers over a touch screen.
        es->PointerDown(TapFinger, centre, engine::PointerButton::Left);
        ++touches_[TapFinger];
    } else {
        es->PointerMove(-1, centre);
        es->PointerDown(-1, centre, engine::PointerButton::Left);
    }
    pressPending_ = true;
    pressPoint_ = centre;
    return true;
}

bool StoryBot::InteractShown() const {
    InputBase* control = nullptr;
    // The state of this control serves as the sign that something can be interacted with, at a
    // keyboard too, which is why InteractWith waits for it.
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
                if constexpr (std::is_same_v<T, bool>)
                    std::printf(" %.*s=%s", int(m.name.size()), m.name.data(), (*save).*field ? "true" : "false");
                else if constexpr (std::is_same_v<T, float>)
                    std::printf(" %.*s=%g", int(m.name.size()), m.name.data(), double((*save).*field));
                else
                    std::printf(" %.*s=%d", int(m.name.size()), m.name.data(), int((*save).*field));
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
    // Declared after the window so that it is destroyed before it, as members go in reverse order.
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
            if (std::isalnum(static_cast<unsigned char>(c)))
                out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            else if (!out.empty() && out.back() != '-')
                out += '-';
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
             const std::string& tourFolder, const std::string& fromScene, StoryFrameWatch* watch) {
    std::unique_ptr<Tour> tour;
    if (!tourFolder.empty()) {
        tour = std::make_unique<Tour>();
        tour->folder = tourFolder;
        tour->prefix = botOptions.ending == Ending::Disrupt ? "disrupt-" : "restore-";
        engine::render::WindowOptions wo;
        wo.vsync = false;
        wo.gl = botOptions.gl;
        try {
            tour->window = engine::render::OpenWindow(wo);
        } catch (const std::exception& e) {
            std::fprintf(stderr,
                         "murel: the tour needs a window (SDL_VIDEODRIVER=offscreen works without a display): %s\n",
                         e.what());
            return 1;
        }
        tour->renderer = std::make_unique<engine::render::Renderer>(tour->window->Gl(), options.font);
    }
    auto start = std::make_shared<StartWatch>();
    engine::Debug::AddSink(start);
    struct Unwatch {
        std::shared_ptr<StartWatch> sink;
        ~Unwatch() { engine::Debug::RemoveSink(sink); }
    } unwatch{start};
    // A pad plugged in before the game starts, made in software but seen by SDL as any other.
    std::unique_ptr<engine::render::Gamepads> pads;
    std::unique_ptr<engine::render::VirtualPad> virtualPad;
    if (botOptions.pad) {
        try {
            pads = engine::render::OpenGamepads();
            virtualPad = pads->AttachVirtual("Murel scripted pad");
        } catch (const std::exception& e) {
            std::fprintf(stderr, "murel: %s\n", e.what());
            return 1;
        }
    }
    auto world = CreateGameWorld(options);
    if (botOptions.captions) captions::Store(true);
    std::unique_ptr<AudioOut> audioOut;
    if (!StartAudioOut(*world, options, audioOut)) return 1;
    engine::Screen::SetSize(tour ? tour->window->Width() : botOptions.screen.first,
                            tour ? tour->window->Height() : botOptions.screen.second);
    if (botOptions.safeArea.size() == 4)
        engine::Screen::SetSafeAreaInsets(botOptions.safeArea[0], botOptions.safeArea[1], botOptions.safeArea[2],
                                          botOptions.safeArea[3]);
    // On a touch screen the scenes wake their on-screen controls, and those alone post the keys.
    TouchScreen::SetPresent(*world, botOptions.touch);
    world->Boot();
    if (!fromScene.empty()) {
        int index = world->BuildIndexOf(fromScene);
        if (index < 0) {
            std::fprintf(stderr, "murel: the build list has no scene '%s'\n", fromScene.c_str());
            return 1;
        }
        world->LoadSceneNow(index);
    }
    // At a keyboard the desktop control set posts the scripted player's input.
    if (!botOptions.touch) CreateDesktopControls(world->DontDestroyOnLoadScene());
    StoryBot bot(*world, botOptions);
    if (pads) {
        pads->Poll(*world);
        if (pads->Count() == 0) bot.Fail("the start: the virtual pad did not show up as a game controller");
        bot.UsePad(virtualPad.get());
    }
    engine::Debug::RemoveSink(start);
    if (!start->errors.empty()) bot.Fail("the start: an error was logged: " + start->errors.front());
    std::unique_ptr<ShownTexts> texts;
    if (botOptions.checkTexts) {
        texts = std::make_unique<ShownTexts>(botOptions.untranslatedTexts, language::Current() == language::English);
        // What a frame draws, looked at when it would be drawn.
        world->AddRenderHandler([&] { texts->Look(*world); });
    }
    std::unique_ptr<ShownCaptions> shownCaptions;
    if (botOptions.captions) shownCaptions = std::make_unique<ShownCaptions>();
    if (tour) bot.onMilestone = [&](const std::string& m) { tour->Schedule(world->Time().unscaledTime, m); };
    const char* ending = botOptions.ending == Ending::Disrupt ? "disrupt" : "restore";
    std::printf("murel: the scripted player plays the story to the %s ending at %.4f s a frame%s\n", ending, frameTime,
                botOptions.touch ? " on a touch screen"
                : botOptions.pad ? " with a game controller"
                                 : "");
    int watchedScene = 0, framesInScene = 0;
    while (!world->QuitRequested() && !bot.Finished() && !bot.Failed()) {
        if (world->Time().unscaledTime > limitSeconds) {
            bot.Fail("the story took longer than " + std::to_string(static_cast<int>(limitSeconds)) + " s");
            break;
        }
        bot.BeforeFrame();
        // What the pad's buttons and sticks did reaches the game as SDL's controller events.
        if (pads) pads->Poll(*world);
        if (watch) watch->BeforeStep();
        world->Step(frameTime);
        if (watch) {
            engine::Scene* active = world->ActiveScene();
            int handle = active ? active->Handle() : 0;
            framesInScene = handle == watchedScene ? framesInScene + 1 : 1;
            watchedScene = handle;
            static const std::string none;
            watch->AfterStep(active ? active->Name() : none, framesInScene);
        }
        bot.AfterFrame();
        if (shownCaptions) shownCaptions->Look(*world);
        if (tour) tour->Take(*world);
    }
    int rc = 0;
    if (botOptions.touch) std::printf("murel: touches: %s\n", bot.TouchCounts().c_str());
    if (botOptions.pad) std::printf("murel: pad presses: %s\n", bot.PadCounts().c_str());
    if (bot.Failed()) {
        std::printf("murel: the story failed at %s\n", bot.Failure().c_str());
        rc = 2;
    } else if (!bot.Finished()) {
        std::printf("murel: the game quit before the story ended\n");
        rc = 2;
    }
    if (shownCaptions) {
        std::string shown;
        for (const auto& [caption, scenes] : shownCaptions->Shown()) {
            shown += (shown.empty() ? "" : "; ") + caption + " in";
            for (const std::string& scene : scenes) shown += " " + scene;
        }
        std::printf("murel: captions shown: %s\n", shown.empty() ? "none" : shown.c_str());
        for (const std::string& missing : shownCaptions->Missing()) {
            std::printf("murel: the story failed at the captions: none showed %s\n", missing.c_str());
            rc = 2;
        }
    }
    if (texts) {
        const bool english = language::Current() == language::English;
        std::printf("murel: %zu different texts were shown in %s, %zu of them %s\n", texts->Distinct(),
                    english ? "English" : "Chinese", texts->Untranslated().size(),
                    english ? "in Chinese" : "untranslated");
        for (const ShownTexts::Seen& seen : texts->Untranslated())
            std::printf("murel: %s text in %s, %s: \"%s\"\n", english ? "Chinese" : "untranslated", seen.scene.c_str(),
                        seen.object.c_str(), seen.text.c_str());
        if (!texts->Untranslated().empty()) rc = 2;
    }
    world->Quit();
    if (audioOut) audioOut->Finish();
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
