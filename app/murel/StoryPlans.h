#pragma once
// What the scripted player does in each scene of the story, as a list of steps.
#include <memory>
#include <string>
#include <vector>

#include "app/murel/StoryBot.h"

namespace murel {

// The plan for a scene by name; empty for a scene the scripted player does not know.
std::vector<std::unique_ptr<StoryBot::Step>> PlanForScene(const std::string& scene, StoryBot& bot,
                                                          const StoryBot::Options& options);

}  // namespace murel
