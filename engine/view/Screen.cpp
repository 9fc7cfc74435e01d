/*
 * Keeps the screen's size, insets and gamma as process-wide values that the setters bring into
 * range, so the getters return them unchecked and the safe area is worked out afresh on each call.
 */
#include "engine/view/Screen.h"

#include <algorithm>

namespace engine {

namespace {
int screenWidth = 1920;
int screenHeight = 1080;
float insetLeft = 0, insetRight = 0, insetTop = 0, insetBottom = 0;
float gammaValue = 1.0f;
}  // namespace

float Screen::displayGamma() { return gammaValue; }

// Comparisons with NaN are false, so the clamp alone would let it through.
void Screen::SetDisplayGamma(float gamma) { gammaValue = gamma == gamma ? std::clamp(gamma, 0.2f, 5.0f) : 1.0f; }

int Screen::width() { return screenWidth; }
int Screen::height() { return screenHeight; }

void Screen::SetSize(int width, int height) {
    screenWidth = std::max(1, width);
    screenHeight = std::max(1, height);
}

Rect Screen::safeArea() {
    const float w = static_cast<float>(screenWidth), h = static_cast<float>(screenHeight);
    // Insets wider than the screen leave an empty area at the screen's middle, not a negative one.
    float left = std::min(insetLeft, w), bottom = std::min(insetBottom, h);
    float width = std::max(0.0f, w - left - insetRight), height = std::max(0.0f, h - bottom - insetTop);
    // At width 100 with insets 80 left and 50 right, the width becomes 0 and left moves back from
    // 80 to 50.
    if (width == 0.0f) left = std::min(left, w * 0.5f);
    if (height == 0.0f) bottom = std::min(bottom, h * 0.5f);
    return {left, bottom, width, height};
}

void Screen::SetSafeAreaInsets(float left, float right, float top, float bottom) {
    insetLeft = std::max(0.0f, left);
    insetRight = std::max(0.0f, right);
    insetTop = std::max(0.0f, top);
    insetBottom = std::max(0.0f, bottom);
}

}  // namespace engine
