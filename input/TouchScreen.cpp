/*
 * Keeps the touch screen flag as an extension of a World, so each World has its own.
 */
#include "input/TouchScreen.h"

#include "engine/core/World.h"

namespace {
struct TouchScreenState : engine::WorldExtension {
    explicit TouchScreenState(engine::World&) {}
    bool present = false;
};
}  // namespace

bool TouchScreen::Present() {
    // Null until something creates the state, which reads as no touch screen.
    auto* state = engine::World::Current().FindExtension<TouchScreenState>();
    return state && state->present;
}

void TouchScreen::SetPresent(engine::World& world, bool present) {
    world.Extension<TouchScreenState>().present = present;
}
