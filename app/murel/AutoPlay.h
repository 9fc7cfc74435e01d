#pragma once
// The headless demo: the game boots as on a phone and a scripted player walks through it,
// pressing the same keys a desktop player would, while what happens is printed.
#include "app/common/Game.h"

namespace murel {

int RunAutoplay(const GameOptions& options, int frames, float frameTime);

}  // namespace murel
