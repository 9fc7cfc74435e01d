/*
 * Keeps start-up hooks in registration order and runs those of one phase sorted by order, logging
 * a hook's std::exception and going on to the next.
 */
#include "engine/core/Startup.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

void StartupRegistry::Register(StartupPhase phase, int order, std::string name, std::function<void()> run) {
    hooks_.push_back({phase, order, std::move(name), std::move(run)});
}

void StartupRegistry::Run(StartupPhase phase) {
    std::vector<const Hook*> due;
    for (auto& h : hooks_)
        if (h.phase == phase) due.push_back(&h);
    std::stable_sort(due.begin(), due.end(), [](const Hook* a, const Hook* b) { return a->order < b->order; });
    // Copy the callables: a hook may register further hooks.
    std::vector<std::pair<std::string, std::function<void()>>> calls;
    // The pointers in due are valid only until a hook registers another; a hook added during this
    // run waits for a later Run of its phase.
    for (auto* h : due) calls.emplace_back(h->name, h->run);
    for (auto& [name, run] : calls) {
        try {
            run();
        } catch (const std::exception& e) {
            Debug::LogException(fmt::format("start-up step '{}' failed: {}", name, e.what()));
        }
    }
}

}  // namespace engine
