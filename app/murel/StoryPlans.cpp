#include "app/murel/StoryPlans.h"

#include "engine/core/GameObject.h"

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

}  // namespace

Plan PlanForScene(const std::string& scene, StoryBot& bot, const StoryBot::Options& options) {
    (void)bot;
    (void)options;
    if (scene == "MenuScene") return MenuPlan();
    return {};
}

}  // namespace murel
