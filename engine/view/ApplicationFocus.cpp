/*
 * Keeps the focus flag and the handlers in an extension of the current World, so a new World
 * starts focused and with no handlers.
 */
#include "engine/view/ApplicationFocus.h"

#include <map>

#include "engine/core/World.h"

namespace engine {

namespace {
struct FocusState final : WorldExtension {
    explicit FocusState(World&) {}
    bool focused = true;
    int nextId = 1;
    std::map<int, std::function<void(bool)>> handlers;
};
FocusState& State() { return World::Current().Extension<FocusState>(); }
}  // namespace

bool ApplicationFocus::isFocused() { return State().focused; }

int ApplicationFocus::AddFocusHandler(std::function<void(bool focused)> handler) {
    FocusState& s = State();
    int id = s.nextId++;
    s.handlers[id] = std::move(handler);
    return id;
}

void ApplicationFocus::RemoveFocusHandler(int id) { State().handlers.erase(id); }

void ApplicationFocus::SetFocused(bool focused) {
    FocusState& s = State();
    if (s.focused == focused) return;
    s.focused = focused;
    // A handler may add or remove handlers: call a copy.
    auto handlers = s.handlers;
    // Runs in id order, which is the order of registration. A handler removed by an earlier one in
    // this round still runs, from the copy.
    for (auto& [id, h] : handlers)
        if (h) h(focused);
}

}  // namespace engine
