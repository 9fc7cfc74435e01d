#pragma once
// Start-up phases. Subsystems register what they must do at start, with an explicit phase
// and order; nothing relies on static initialisation order.
#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class StartupPhase {
    SubsystemRegistration = 0,  // earliest: before anything else (storage core, loader override)
    BeforeSceneLoad = 1,        // after that, before the first scene loads (input, translator, ...)
    AfterSceneLoad = 2,         // after the first scene has loaded and awoken
};

class StartupRegistry {
public:
    struct Hook {
        StartupPhase phase;
        int order;
        std::string name;
        std::function<void()> run;
    };
    // Hooks of one phase run by order, then by registration order.
    void Register(StartupPhase phase, int order, std::string name, std::function<void()> run);
    void Run(StartupPhase phase);
    const std::vector<Hook>& Hooks() const { return hooks_; }
    void Clear() { hooks_.clear(); }

private:
    std::vector<Hook> hooks_;
};

}  // namespace engine
