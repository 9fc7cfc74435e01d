#pragma once
// The window's finger and mouse button samples reach the UI through the scene's event dispatcher;
// the desktop program and the browser page hand them over the same way.
#include "engine/render/Window.h"

namespace murel {

// Sends one sample to the current scene's dispatcher; a scene without one ignores it.
void SendPointerToUi(const engine::render::PointerSample& sample);

}  // namespace murel
