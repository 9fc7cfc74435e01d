#pragma once
// `murel play --timings`: where the time goes from the process start to the main menu's first
// frame and to its first interactive frame (the first after which a press on its Play button
// reaches an interactable button), with the window, the game World, the host, audio,
// translation, the scene load and the record restores listed on their own.
#include <string>

#include "engine/core/World.h"

namespace murel {

// True when a press at the centre of the active object `button` would reach that button: a
// dispatcher is running, nothing lies over it and it is interactable.
bool ButtonTakesPresses(const std::string& button);

// Prints one line per phase and the two frames, in milliseconds from the process start:
//   murel: timing NAME: START to END ms (TOTAL ms over COUNT)
//   murel: timing first frame: AT ms (frame N)
// `firstFrameMs` and `interactiveMs` are from the process start; interactiveFrame 0 means the
// menu never became interactive (the line then says so).
void PrintStartupTimings(double firstFrameMs, int interactiveFrame, double interactiveMs);

}  // namespace murel
