#include "app/murel/StoryPlans.h"

#include "engine/core/GameObject.h"
#include "engine/core/KeyCode.h"
#include "engine/core/Transform.h"

namespace murel {

namespace {

using Status = StoryBot::Status;
using Plan = std::vector<std::unique_ptr<StoryBot::Step>>;

void Add(Plan& plan, StoryBot::Step step) { plan.push_back(std::make_unique<StoryBot::Step>(std::move(step))); }

// A step that waits for something a player would see.
StoryBot::Step WaitFor(std::string name, float limit, std::function<bool(StoryBot&)> seen, std::string milestone = {}) {
    return {std::move(name), limit, [seen = std::move(seen)](StoryBot& b) { return seen(b) ? Status::Done : Status::Running; },
            std::move(milestone)};
}

Plan MenuPlan() {
    Plan plan;
    Add(plan, WaitFor("press Play on the main menu", 20.0f, [](StoryBot& b) {
            // The menu fades in; press once it can be seen.
            return b.StepTime() > 1.0f && b.Click("Play");
        }, "pressed Play"));
    return plan;
}

StoryBot::Step Interact(std::string name, std::string path, std::string milestone, float limit = 30.0f) {
    return {std::move(name), limit, [path](StoryBot& b) { return b.InteractWith(path) ? Status::Done : Status::Running; },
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
    return {std::move(name), limit, [=](StoryBot& b) {
                b.Hold(static_cast<int>(engine::KeyCode::W), true);
                b.Hold(static_cast<int>(engine::KeyCode::LeftShift), sprint);
                return b.PlayerPosition().y >= height ? Status::Done : Status::Running;
            }, milestone};
}

// Waits for the scene to change by itself, holding nothing (cinematics, credits).
StoryBot::Step Watch(std::string name, float limit) {
    return {std::move(name), limit, [](StoryBot&) { return Status::Running; }};
}

Plan IntroPlan() {
    Plan plan;
    Add(plan, Watch("watch the introduction", 150.0f));
    return plan;
}

// The forest path runs north from the player's start at z -70 to the tower at z 66 between
// two rows of trees; the cabin stands in a clearing west of the path at z -30, its door facing
// the path's south end.
Plan ForestPlan() {
    Plan plan;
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
    Add(plan, WaitFor("fall to the death screen", 30.0f, [](StoryBot& b) {
            b.Hold(static_cast<int>(engine::KeyCode::W), true);
            engine::GameObject* retry = b.Find("Retry");
            return retry != nullptr;
        }, "died"));
    Add(plan, WaitFor("press Retry", 20.0f, [](StoryBot& b) { return b.StepTime() > 1.5f && b.Click("Retry"); },
                      "pressed Retry"));
    Add(plan, {"back in the Playground", 10.0f, [](StoryBot&) { return Status::Running; }});
    return plan;
}

}  // namespace

Plan PlanForScene(const std::string& scene, StoryBot& bot, const StoryBot::Options& options) {
    (void)bot;
    (void)options;
    if (scene == "MenuScene") return MenuPlan();
    if (scene == "IntroScene") return IntroPlan();
    if (scene == "ForestScene") return ForestPlan();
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
