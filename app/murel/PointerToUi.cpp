/*
 * Turns one window pointer sample into the matching down, move or up call on the current event
 * dispatcher.
 */
#include "app/murel/PointerToUi.h"

#include "engine/ui/EventSystem.h"

namespace murel {

void SendPointerToUi(const engine::render::PointerSample& sample) {
    engine::EventSystem* es = engine::EventSystem::current();
    if (!es) return;
    using Phase = engine::render::PointerSample::Phase;
    // The button is passed on only with a press; a phase other than Pressed or Moved ends as
    // PointerUp.
    if (sample.phase == Phase::Pressed)
        es->PointerDown(sample.pointerId, sample.position, static_cast<engine::PointerButton>(sample.button));
    else if (sample.phase == Phase::Moved)
        es->PointerMove(sample.pointerId, sample.position);
    else
        es->PointerUp(sample.pointerId, sample.position);
}

}  // namespace murel
