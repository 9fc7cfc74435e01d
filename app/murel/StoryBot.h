#pragma once
// The scripted player: plays the story from the main menu's Play button to the credits with
// nothing but what a desktop player has (the keys and the mouse that the desktop control set
// turns into the input keys "Move", "Look", "Jump", "Sprint", "Crouch", "Interact", "Pause",
// and pointer presses on the UI). It reads where things are in the scene, as a player sees
// them, never the game scripts' state, and it never moves anything itself.
//
// Each scene has a plan: a list of steps ("walk to the cabin door", "remove the screws"), each
// with a time limit. A step that runs past its limit fails the run, naming the step, and so
// does an error in the log. Milestones are printed as they are seen.
//
// With `touch` it plays on a touch screen instead: the scenes' on-screen controls are the only
// ones posting the input keys, and the player's hands are fingers. The keys the plans hold
// become thumbs on the controls (W A S D push the "Move" joystick, Space, Left Shift, C, E and
// Escape hold "Jump", "Sprint", "Crouch", "Interact" and "Pause"), the look motion swipes the
// "Look" pad, and menu buttons are tapped. No key or mouse event is posted then.
//
// With `pad` it plays with a game controller alone: a virtual pad that SDL sees as plugged in
// (engine/render/Gamepads.h), so its input takes the real controller path into the game. W A S
// D push the left stick, the look motion becomes the right stick's turn, Space, Left Shift, C,
// E and Escape hold South, the left shoulder, East, the right trigger and Start, the
// introduction is skipped by holding South, and menu buttons are reached by stepping the focus
// with the d-pad (and every other step with the left stick) and pressed with South, or with
// East when the button is its page's way back. No key, mouse or pointer event is posted then.
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Gamepads.h"
#include "engine/render/Window.h"

namespace engine {
class World;
class GameObject;
}  // namespace engine

namespace murel {

enum class Ending { Disrupt, Restore };

class StoryBot {
public:
    struct Options {
        Ending ending = Ending::Disrupt;
        // Fail the first chase on purpose (grabbed, dropped, Retry), then survive it.
        bool failChaseOnce = true;
        // Play through the on-screen controls with touch pointer events only.
        bool touch = false;
        // Play with a (virtual) game controller only.
        bool pad = false;
        // Watch every text shown and fail the run on one still in English, except these.
        bool checkTexts = false;
        // Turn the captions on for the run (they are off on a new store).
        bool captions = false;
        // The screen in pixels and its safe area's insets (left, right, top, bottom), as a phone's.
        std::pair<int, int> screen{1280, 720};
        std::vector<float> safeArea;
        std::set<std::string> untranslatedTexts;
        // The OpenGL the tour's pictures are drawn with.
        engine::render::GlApi gl = engine::render::GlApi::Desktop;
    };
    StoryBot(engine::World& world, Options options);
    ~StoryBot();
    StoryBot(const StoryBot&) = delete;
    StoryBot& operator=(const StoryBot&) = delete;

    // Decides the input of the coming frame (keys, mouse motion, pointer events).
    void BeforeFrame();
    // Looks at what the frame did: scene changes, milestones, progress, errors in the log.
    void AfterFrame();

    bool Finished() const { return finished_; }
    bool Failed() const { return !failure_.empty(); }
    const std::string& Failure() const { return failure_; }
    const std::vector<std::string>& Milestones() const { return milestones_; }
    // Called with each milestone as it is reached (the tour takes its pictures here).
    std::function<void(const std::string&)> onMilestone;

    // ---- what steps use ----
    enum class Status { Running, Done };
    struct Step {
        std::string name;                       // what the step does, named in a failure
        float limit;                            // seconds of unscaled time before it counts as stuck
        std::function<Status(StoryBot&)> tick;  // runs every frame until it says Done
        std::string milestone = {};             // printed when the step is done, if not empty
        bool finishes = false;                  // the story is over once this step is done
    };
    engine::World& World() { return world_; }
    // Seconds of unscaled time since the current step began.
    float StepTime() const { return stepTime_; }
    void Milestone(const std::string& text);
    void Fail(const std::string& why);
    void Hold(int key, bool down);  // engine::KeyCode
    void ReleaseAll();
    void Look(engine::Vector2 pixels);
    // Turns the view towards a point; true once it looks at it within `toleranceDegrees`.
    bool Face(const engine::Vector3& point, float toleranceDegrees = 4.0f, bool pitchToo = true);
    // Walks towards a point (turning first); true once within `radius` metres on the ground plane.
    bool WalkTo(const engine::Vector3& point, float radius, bool sprint = false);
    // Presses and releases a UI button by its object's name; true once pressed.
    bool Click(const std::string& objectName);
    // Presses a key in one call and lets it go in the next; true on the call that lets go.
    bool Tap(int key);
    // Walks up to an object (by name, or a path of names "Door/Hinge/Panel"), looks at it and
    // taps "Interact" once the control shows it is targeted; true once tapped.
    bool InteractWith(const std::string& path, float reach = 1.6f);
    // Whether the "Interact" control is shown (it is hidden while nothing is targeted).
    bool InteractShown() const;
    engine::Vector3 PlayerPosition() const;
    // Where to look to touch an object: its collider's centre, else its origin.
    engine::Vector3 AimPoint(engine::GameObject* target) const;
    // The first active object of that name, or a descendant along "Root/Child/Grandchild".
    engine::GameObject* Find(const std::string& path) const;
    int Attempt(const std::string& scene) const;
    // True once a milestone naming the chosen ending has been reached.
    bool EndingChosen() const;
    bool Touch() const { return options_.touch; }
    bool Pad() const { return options_.pad; }
    // Pad only: the pad whose buttons and sticks the player's hands move.
    void UsePad(engine::render::VirtualPad* pad) { pad_ = pad; }
    // Pad only: how often each part of the pad was pressed ("Move 12, Look 340, South 3, ...").
    std::string PadCounts() const;
    // Touch only: holds a finger on the screen where nothing but the picture is (the
    // introduction is skipped by holding a finger down, as by holding Space).
    void HoldScreen(bool down);
    // Touch only: how often a finger came down on each control ("Move 12, Look 340, ...").
    std::string TouchCounts() const;

private:
    void EnterScene(const std::string& name);
    void RunStep();
    // Turns what the step holds into keys and mouse motion, or into fingers on the controls.
    void PostInput();
    void PostFingers();
    void PostPad();
    // Pad only: steps the menu focus towards `go` and presses it; true on the frame it is pressed.
    bool PressWithPad(engine::GameObject* go);
    struct Finger {
        bool down = false;
        engine::Vector2 at{0.0f};
    };
    void Press(int id, engine::Vector2 at);
    void MoveFinger(int id, engine::Vector2 to);
    void Lift(int id);
    static constexpr int StickFinger = 0, LookFinger = 1, TapFinger = 7, ScreenFinger = 8;
    engine::Vector2 lookPixels_{0.0f};
    bool screenHeld_ = false;
    Finger fingers_[9];
    int touches_[9] = {};
    const void* fingerDispatcher_ = nullptr;  // the dispatcher that knows the fingers' presses
    void NextStep();

    // The pad: buttons pressed for one frame by the menus (a tap), and what was pressed how often.
    engine::render::VirtualPad* pad_ = nullptr;
    enum PadPart {
        PadMove,
        PadLook,
        PadSouth,
        PadEast,
        PadShoulder,
        PadTrigger,
        PadStart,
        PadDpad,
        PadStick,
        PadParts
    };
    int padTap_ = -1;          // the PadPart held for a menu tap, released on the next frame
    bool padTapDown_ = false;  // the tap was posted; it is let go next
    int padSteps_ = 0;         // menu focus steps made so far
    bool padHeld_[PadParts] = {};
    int padPresses_[PadParts] = {};
    engine::Vector2 padTapStick_{0.0f};
    engine::render::PadButton padTapButton_ = engine::render::PadButton::South;

    engine::World& world_;
    Options options_;
    std::string scene_;
    int sceneHandle_ = 0;
    std::vector<std::unique_ptr<Step>> plan_;
    std::size_t step_ = 0;
    float stepTime_ = 0.0f;
    bool finished_ = false;
    std::string failure_;
    std::vector<std::string> milestones_;
    std::vector<int> held_;
    std::vector<std::pair<std::string, int>> attempts_;
    struct LogWatch;
    std::shared_ptr<LogWatch> log_;
    int tapKey_ = -1;
    bool debug_ = false;  // MUREL_BOT_DEBUG=1 prints what the player sees twice a second
    bool pressPending_ = false;
    engine::Vector2 pressPoint_{0.0f};
    // Stuck detection while walking.
    engine::Vector3 lastProgressPoint_{0.0f};
    float lastProgressTime_ = 0.0f;
    float unstickUntil_ = -1.0f;
};

// Sees each frame of a story run from outside the game: the frame benchmark counts what each
// frame allocates and how long it takes.
class StoryFrameWatch {
public:
    virtual ~StoryFrameWatch() = default;
    virtual void BeforeStep() = 0;
    // Right after the frame: the active scene and how many frames it has run since it loaded
    // (1 for its first).
    virtual void AfterStep(const std::string& scene, int framesInScene) = 0;
};

// Plays the story headless to the chosen ending; prints the milestones and the final save, and
// returns non-zero naming the step when the run fails.
// With `tourFolder`, an offscreen window is opened too and a picture of the game is written
// there a second after each milestone (NN-milestone.png), for the screenshot tour.
struct GameOptions;
int RunStory(const GameOptions& options, StoryBot::Options botOptions, float frameTime, float limitSeconds,
             const std::string& tourFolder = {}, const std::string& fromScene = {}, StoryFrameWatch* watch = nullptr);

}  // namespace murel
