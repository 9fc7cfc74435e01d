#include "app/murel/StoryPlans.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/KeyCode.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "menus/SaveSystem.h"

namespace murel {

namespace {

using Status = StoryBot::Status;
using Plan = std::vector<std::unique_ptr<StoryBot::Step>>;

void Add(Plan& plan, StoryBot::Step step) { plan.push_back(std::make_unique<StoryBot::Step>(std::move(step))); }

// A step that waits for something a player would see.
StoryBot::Step WaitFor(std::string name, float limit, std::function<bool(StoryBot&)> seen, std::string milestone = {}) {
    return {std::move(name), limit,
            [seen = std::move(seen)](StoryBot& b) { return seen(b) ? Status::Done : Status::Running; },
            std::move(milestone)};
}

// Presses a menu button once its page has had a moment to show.
StoryBot::Step Press(std::string button, std::string milestone = {}) {
    return WaitFor(
        "press " + button, 20.0f, [button](StoryBot& b) { return b.StepTime() > 0.6f && b.Click(button); },
        std::move(milestone));
}

// Back at the main menu after an ending: the trophy shelf shows a trophy for each milestone of
// the save and hides the rest.
Plan TrophyShelfPlan() {
    Plan plan;
    Add(plan, Press("Trophies"));
    Add(plan, {"see the earned trophies on the shelf", 10.0f, [](StoryBot& b) {
                   std::optional<PlayerData> save = SaveSystem::LoadPlayer();
                   if (!save || b.StepTime() < 0.5f) return Status::Running;
                   // The shelf's order: the two endings, the first try, the monster's fall, the scarecrow.
                   const bool earned[] = {save->nukedEnding, save->firstTry, save->killRizevi, save->scarecrow,
                                          save->scapeEnding};
                   std::string shown;
                   for (int i = 0; i < 5; ++i) {
                       engine::GameObject* slot = b.Find("Trophy Page/Slot " + std::to_string(i));
                       if (!slot) return Status::Running;
                       engine::Transform* trophy = slot->transform()->Find("Trophy");
                       engine::Transform* name = slot->transform()->Find("Name");
                       const bool lit = trophy && trophy->gameObject()->activeInHierarchy();
                       if (lit != earned[i]) {
                           b.Fail("the trophy shelf's slot " + std::to_string(i) +
                                  (lit ? " shows a trophy the save lacks" : " lacks a trophy the save has"));
                           return Status::Running;
                       }
                       const engine::Text* label = name ? name->gameObject()->GetComponent<engine::Text>() : nullptr;
                       if (lit)
                           shown += (shown.empty() ? "" : ", ") + (label ? label->text() : "slot " + std::to_string(i));
                   }
                   b.Milestone("trophy shelf shows " + (shown.empty() ? std::string("no trophy") : shown));
                   return Status::Done;
               }});
    // The menu answers as on a fresh start: the story can be played again.
    Add(plan, Press("Trophy Page/Back"));
    Add(plan, WaitFor(
                  "press Play again", 20.0f, [](StoryBot& b) { return b.StepTime() > 1.0f && b.Click("Play"); },
                  "pressed Play again"));
    return plan;
}

Plan MenuPlan() {
    Plan plan;
    // The first start asks for the brightness; the player keeps what it shows.
    Add(plan, WaitFor("set the brightness", 20.0f, [](StoryBot& b) {
            return b.Find("Play") || (b.StepTime() > 0.6f && b.Click("Brightness Page/Done"));
        }));
    // A look at the options and the trophy shelf first: every page shows its texts.
    Add(plan, WaitFor("see the main menu", 20.0f, [](StoryBot& b) { return b.StepTime() > 1.0f && b.Find("Play"); }));
    Add(plan, Press("Options"));
    Add(plan, Press("Options Page/Back"));
    Add(plan, Press("Trophies"));
    Add(plan, Press("Trophy Page/Back", "looked at the options and the trophies"));
    Add(plan, WaitFor(
                  "press Play on the main menu", 20.0f,
                  [](StoryBot& b) {
                      // The menu fades in; press once it can be seen.
                      return b.StepTime() > 1.0f && b.Click("Play");
                  },
                  "pressed Play"));
    return plan;
}

StoryBot::Step Interact(std::string name, std::string path, std::string milestone, float limit = 30.0f) {
    return {std::move(name), limit,
            [path](StoryBot& b) { return b.InteractWith(path) ? Status::Done : Status::Running; },
            std::move(milestone)};
}

StoryBot::Step Walk(std::string name, engine::Vector3 point, float radius, float limit = 60.0f, bool sprint = false) {
    return {std::move(name), limit,
            [=](StoryBot& b) { return b.WalkTo(point, radius, sprint) ? Status::Done : Status::Running; }};
}

StoryBot::Step WalkToObject(std::string name, std::string path, float radius, float limit = 60.0f) {
    return {std::move(name), limit, [=](StoryBot& b) {
                engine::GameObject* go = b.Find(path);
                return go && b.WalkTo(go->transform()->Position(), radius) ? Status::Done : Status::Running;
            }};
}

// Holds the climbing keys until the eyes are above `height`.
StoryBot::Step Climb(std::string name, float height, bool sprint, float limit = 90.0f, std::string milestone = {}) {
    return {std::move(name), limit,
            [=](StoryBot& b) {
                b.Hold(static_cast<int>(engine::KeyCode::W), true);
                b.Hold(static_cast<int>(engine::KeyCode::LeftShift), sprint);
                return b.PlayerPosition().y >= height ? Status::Done : Status::Running;
            },
            milestone};
}

// Waits for the scene to change by itself, holding nothing (cinematics, credits).
StoryBot::Step Watch(std::string name, float limit) {
    return {std::move(name), limit, [](StoryBot&) { return Status::Running; }};
}

Plan IntroPlan() {
    Plan plan;
    // On a touch screen the player holds a finger down and skips it; at a keyboard it is watched.
    Add(plan, {"watch the introduction", 150.0f, [](StoryBot& b) {
                   b.HoldScreen(true);
                   return Status::Running;
               }});
    return plan;
}

// The forest path runs north from the player's start at z -70 to the tower at z 66 between
// two rows of trees; the cabin stands in a clearing west of the path at z -30, its door facing
// the path's south end.
Plan ForestPlan() {
    Plan plan;
    // Every control once: jump, crouch and stand up, pause and look at the options, resume.
    Add(plan, {"jump", 10.0f, [](StoryBot& b) {
                   return b.StepTime() > 1.0f && b.Tap(static_cast<int>(engine::KeyCode::Space)) ? Status::Done
                                                                                                 : Status::Running;
               }});
    Add(plan, WaitFor("crouch a moment", 10.0f, [](StoryBot& b) {
            b.Hold(static_cast<int>(engine::KeyCode::C), b.StepTime() < 1.0f);
            return b.StepTime() > 1.5f;
        }));
    Add(plan, {"pause the game", 10.0f,
               [tapped = false](StoryBot& b) mutable {
                   if (b.Find("Pause Main")) return Status::Done;
                   if (!tapped) tapped = b.Tap(static_cast<int>(engine::KeyCode::Escape));
                   return Status::Running;
               },
               "paused"});
    // A look at the menu (the tour takes its picture a second after the milestone).
    Add(plan, WaitFor("read the pause menu", 5.0f, [](StoryBot& b) { return b.StepTime() > 1.5f; }));
    Add(plan, Press("Pause Main/Options"));
    Add(plan, Press("Options Page/Back"));
    Add(plan, Press("Pause Main/Resume", "tried every control"));
    Add(plan, WaitFor("see the game go on", 10.0f, [](StoryBot& b) { return !b.Find("Pause Main"); }));
    Add(plan, Walk("walk up the path to the clearing", {0.0f, 0.0f, -30.0f}, 1.5f, 60.0f));
    Add(plan, Walk("walk into the clearing", {-7.5f, 0.0f, -30.0f}, 1.0f, 30.0f));
    Add(plan, Walk("walk round to the cabin's door", {-8.5f, 0.0f, -34.5f}, 1.0f, 30.0f));
    Add(plan, Interact("open the cabin door", "Cabin/Door Hinge/Door", "cabin door opened", 30.0f));
    Add(plan, Walk("walk back to the path", {0.0f, 0.0f, -30.0f}, 1.5f, 30.0f));
    Add(plan, Walk("walk up to the scarecrow", {1.5f, 0.0f, 6.5f}, 1.0f, 60.0f));
    Add(plan, Interact("look at the scarecrow", "Scarecrow", "scarecrow seen", 30.0f));
    Add(plan, Walk("walk to the tower", {0.0f, 0.0f, 61.5f}, 1.2f, 90.0f));
    Add(plan, Interact("get on the tower's ladder", "Radio Tower/Ladder Grip", "got on the tower's ladder", 30.0f));
    Add(plan, Climb("climb the tower", 1000.0f, false, 90.0f));
    return plan;
}

// The tower: the ladder from the lower platform up into the equipment room, the screwdriver on
// the tool crate, the panel's four screws over the wire box on the west wall, and the hatch.
Plan TowerPlan() {
    Plan plan;
    // The climb goes on from the forest: the scene starts with the player on this ladder.
    Add(plan, WaitFor("start on the tower's ladder", 5.0f, [](StoryBot& b) {
            engine::GameObject* climber = b.Find("Player/Climbing Body");
            return climber && climber->activeInHierarchy();
        }));
    Add(plan, Climb("climb to the equipment room", 51.2f, true, 90.0f, "climbed into the equipment room"));
    Add(plan, WaitFor("step into the room", 10.0f, [](StoryBot& b) { return b.StepTime() > 1.5f; }));
    Add(plan, Interact("take the screwdriver", "Screwdriver", "screwdriver taken", 40.0f));
    Add(plan, Walk("walk to the wire box wall", {-1.0f, 50.0f, 0.1f}, 0.5f, 30.0f));
    for (int i = 1; i <= 4; ++i) {
        std::string screw = "Screw " + std::to_string(i);
        Add(plan,
            Interact("remove s" + screw.substr(1), "Panel/" + screw, "screw " + std::to_string(i) + " removed", 30.0f));
        // The screw turns out before the next is touched.
        Add(plan,
            WaitFor("wait for screw " + std::to_string(i), 10.0f, [](StoryBot& b) { return b.StepTime() > 1.0f; }));
    }
    for (const char* colour : {"Red", "Green", "Blue", "Yellow"}) {
        const std::string c = colour;
        // Hold "Interact" on the start socket, look over to the end socket of its colour, let go.
        Add(plan, {"connect the " + c + " wire", 40.0f,
                   [c, held = false, settled = 0](StoryBot& b) mutable {
                       engine::GameObject* start = b.Find("Wire Box/" + c + " Start");
                       engine::GameObject* end = b.Find("Wire Box/" + c + " End");
                       if (!start || !end) return Status::Running;
                       const int e = static_cast<int>(engine::KeyCode::E);
                       if (!held) {
                           if (b.Face(b.AimPoint(start), 1.0f) && b.InteractShown()) {
                               b.Hold(e, true);
                               held = true;
                           }
                           return Status::Running;
                       }
                       b.Hold(e, true);
                       if (b.Face(b.AimPoint(end), 0.8f))
                           ++settled;
                       else
                           settled = 0;
                       if (settled < 20) return Status::Running;
                       b.Hold(e, false);
                       return Status::Done;
                   },
                   c + " wire connected"});
        Add(plan, WaitFor("let the " + c + " wire settle", 5.0f, [](StoryBot& b) { return b.StepTime() > 0.5f; }));
    }
    Add(plan, WaitFor(
                  "see the hatch open", 10.0f, [](StoryBot& b) { return b.Find("Hatch Open") != nullptr; },
                  "wire box solved, the hatch is open"));
    Add(plan, Interact("get on the ladder to the hatch", "Radio Tower/Hatch Ladder Grip", "", 30.0f));
    Add(plan, Climb("climb through the hatch", 1000.0f, false, 60.0f));
    return plan;
}

// The chase: the climb from the equipment room's roof to the landing at the top while the
// monster climbs after the player. The first time the player stops and is caught, on purpose,
// to see the death screen and the retry; the second time the player climbs flat out.
Plan ChasePlan(int attempt, bool failFirst) {
    Plan plan;
    if (attempt == 1 && failFirst) {
        // The cut-scene: the monster's own camera shows it climbing and screaming below.
        auto camSince = std::make_shared<float>(-1.0f);
        Add(plan, WaitFor(
                      "watch the monster through its camera", 60.0f,
                      [camSince](StoryBot& b) {
                          if (!b.Find("Monster Camera")) return false;
                          if (*camSince < 0.0f) *camSince = b.StepTime();
                          return b.StepTime() - *camSince > 0.6f;
                      },
                      "chase: the monster screams below"));
        Add(plan, WaitFor(
                      "hold still until the monster's hands reach", 120.0f,
                      [](StoryBot& b) { return b.Find("Retry") != nullptr; }, "chase failed: grabbed and dropped"));
        Add(plan,
            WaitFor(
                "press Retry", 20.0f, [](StoryBot& b) { return b.StepTime() > 1.5f && b.Click("Retry"); }, "retry"));
        Add(plan, Watch("wait for the chase to start again", 20.0f));
        return plan;
    }
    if (attempt > 1) {
        // A retry puts the player straight back on the ladder, with no mount to watch again.
        Add(plan, WaitFor(
                      "start the retry on the ladder", 1.0f,
                      [](StoryBot& b) {
                          engine::GameObject* climber = b.Find("Player/Climbing Body");
                          engine::GameObject* walker = b.Find("Player/Walking Body");
                          return climber && climber->activeInHierarchy() && walker && !walker->activeInHierarchy();
                      },
                      "retry: back on the ladder at once"));
    }
    Add(plan, Climb("climb away from the monster", 146.3f, true, 150.0f, "chase survived: reached the top"));
    Add(plan, WaitFor("step onto the landing", 10.0f, [](StoryBot& b) { return b.StepTime() > 1.5f; }));
    Add(plan, WalkToObject("walk to the control room door", "Radio Tower/Control Room Door", 0.4f, 40.0f));
    Add(plan, {"walk through the control room door", 30.0f, [](StoryBot& b) {
                   engine::GameObject* door = b.Find("Radio Tower/Control Room Door");
                   const engine::Vector3 beyond =
                       door ? door->transform()->Position() + engine::Vector3(0.0f, 0.0f, 1.4f) : engine::Vector3(0.0f);
                   return door && b.WalkTo(beyond, 0.3f) ? Status::Done : Status::Running;
               }});
    return plan;
}

// The lever: "Look" tilts it towards one of its two labels; holding "Interact" there chooses.
Plan LeverPlan(Ending ending) {
    Plan plan;
    const bool disrupt = ending == Ending::Disrupt;
    // The player stands at the lever: the view stays on it while "Look" moves the lever.
    Add(plan, WaitFor("step up to the lever", 10.0f, [](StoryBot& b) {
            return b.Find("Ending Lever/Lever Mount/Lever Pivot") && b.StepTime() > 1.0f;
        }));
    // Moving towards a label tilts the lever to it, DISRUPT on the right, RESTORE on the left;
    // once the label is lit, holding "Interact" chooses. The choice shows: the alarm sounds, or
    // the lights return.
    Add(plan, {std::string("tilt the lever to ") + (disrupt ? "DISRUPT" : "RESTORE") + " and hold Interact", 30.0f,
               [disrupt](StoryBot& b) {
                   b.Look({disrupt ? 60.0f : -60.0f, 0.0f});
                   b.Hold(static_cast<int>(engine::KeyCode::E), b.StepTime() > 2.0f);
                   return b.Find(disrupt ? "Alarm" : "Room Lights") ? Status::Done : Status::Running;
               },
               std::string("ending chosen: ") + (disrupt ? "disrupt" : "restore")});
    if (!disrupt) {
        Add(plan, WaitFor(
                      "see the lights come back and the credits", 60.0f,
                      [](StoryBot& b) { return b.Find("Credits") != nullptr; }, "credits"));
    }
    Add(plan, Watch("wait for the ending to go on", 120.0f));
    return plan;
}

Plan DisruptEndingPlan() {
    Plan plan;
    Add(plan, WaitFor(
                  "watch the tower go", 120.0f, [](StoryBot& b) { return b.Find("Credits") != nullptr; }, "credits"));
    Add(plan, Watch("wait for the credits to end", 180.0f));
    return plan;
}

// The Playground: every action of the player's body once, so its plan checks them all.
Plan PlaygroundPlan() {
    Plan plan;
    Add(plan, Interact("open the door", "Door/Hinge/Panel", "door opened"));
    Add(plan, Interact("get on the ladder", "Ladder/Grip", "got on the ladder"));
    Add(plan, Climb("climb the ladder", 4.2f, false, 60.0f, "climbed the ladder"));
    Add(plan, WaitFor("step off at the top", 20.0f, [](StoryBot& b) {
            b.Hold(static_cast<int>(engine::KeyCode::W), true);
            return b.StepTime() > 3.0f;
        }));
    Add(plan, Walk("walk to the pit", {13.0f, 0.0f, -13.0f}, 1.0f, 60.0f));
    Add(plan, WaitFor(
                  "fall to the death screen", 30.0f,
                  [](StoryBot& b) {
                      b.Hold(static_cast<int>(engine::KeyCode::W), true);
                      engine::GameObject* retry = b.Find("Retry");
                      return retry != nullptr;
                  },
                  "died"));
    Add(plan, WaitFor(
                  "press Retry", 20.0f, [](StoryBot& b) { return b.StepTime() > 1.5f && b.Click("Retry"); },
                  "pressed Retry"));
    Add(plan, {"back in the Playground", 10.0f, [](StoryBot&) { return Status::Running; }});
    return plan;
}

}  // namespace

Plan PlanForScene(const std::string& scene, StoryBot& bot, const StoryBot::Options& options) {
    if (scene == "MenuScene") {
        // Back at the main menu after an ending: the story is over.
        if (bot.EndingChosen()) {
            Plan done;
            Add(done, StoryBot::Step{"back at the main menu", 5.0f, [](StoryBot&) { return Status::Done; },
                                     "back at the main menu"});
            for (auto& step : TrophyShelfPlan()) done.push_back(std::move(step));
            return done;
        }
        return MenuPlan();
    }
    if (scene == "IntroScene") {
        // Started again from the menu after an ending: the second start is all there was to see.
        if (bot.EndingChosen()) {
            Plan done;
            Add(done, StoryBot::Step{"the story starts again", 5.0f, [](StoryBot&) { return Status::Done; },
                                     "the story starts again", true});
            return done;
        }
        return IntroPlan();
    }
    if (scene == "ForestScene") return ForestPlan();
    if (scene == "TowerScene") return TowerPlan();
    if (scene == "ChaseScene") return ChasePlan(bot.Attempt(scene), options.failChaseOnce);
    if (scene == "LeverScene") return LeverPlan(options.ending);
    if (scene == "DisruptEndingScene") return DisruptEndingPlan();
    if (scene == "Playground") {
        // The second time round the Playground is the retry: the plan is done.
        if (bot.Attempt(scene) > 1) {
            Plan done;
            Add(done, StoryBot::Step{"retried", 1.0f, [](StoryBot&) { return Status::Done; }, "retry", true});
            return done;
        }
        return PlaygroundPlan();
    }
    return {};
}

}  // namespace murel
