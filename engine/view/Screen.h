#pragma once
// The size of the drawing surface in pixels. The front end sets it when the window opens or
// changes size; tests set it to what they need. Screen coordinates have their origin at the
// bottom-left corner, x to the right, y upwards.
//
// The safe area is the part of the screen clear of a phone's notch or camera cut-out, rounded
// corners and system bars, where controls can be touched and read. The front end reports it as
// insets from the edges (a setting on the desktop, the host on a phone); without them it is the
// whole screen.
#include "engine/math/Rect.h"

namespace engine {

class Screen {
public:
    static int width();
    static int height();
    // Sizes below 1 pixel are raised to 1.
    static void SetSize(int width, int height);
    // The safe area in pixels, inside the screen whatever the insets.
    static Rect safeArea();
    // Insets from each edge in pixels (negative ones read as 0); they hold across size changes.
    static void SetSafeAreaInsets(float left, float right, float top, float bottom);

    // The player's brightness as a display gamma: each shown colour c (0..1) becomes
    // c ^ displayGamma, so values below 1 lift the dark. The world's post pass applies it, and
    // the UI graphics marked to follow it. Values outside 0.2..5 (and NaN) are clamped to that
    // range (NaN to 1).
    static float displayGamma();
    static void SetDisplayGamma(float gamma);
};

}  // namespace engine
